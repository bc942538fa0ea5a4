// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include "evaluatornumber.h"
#include "number.h"
#include "tokens.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace evaluator {

namespace {

// ---------------------------------------------------------------------------------------------
// The program a line is read into: its operations in postfix order, each taking its operands
// from the values computed before it.

enum class Op : std::uint8_t
{
    number, // a decimal number as typed, where Node::offset says in the line
    small,  // a short one: Node::offset / 10^Node::scale
    name,   // a name's value: Node::offset is its index in Program::names
    pi,
    negate,
    function, // Node::function
    square,
    cube,
    percent,
    factorial,
    add,
    subtract,
    addShare,      // a + a*b: the percentage rule, 100+20% (b = 0.2)
    subtractShare, // a - a*b
    multiply,
    divide,
    power,
};

int operandCount(Op op)
{
    switch (op) {
    case Op::number:
    case Op::small:
    case Op::name:
    case Op::pi:
        return 0;
    case Op::negate:
    case Op::function:
    case Op::square:
    case Op::cube:
    case Op::percent:
    case Op::factorial:
        return 1;
    default:
        return 2;
    }
}

struct Node
{
    Op op;
    Function function = Function::none;
    std::uint8_t scale = 0;
    std::uint32_t offset = 0;
};

// Short numbers (1.5, 2, 0.25, 100000) as the most everyday lines have them: digits that make a
// whole number below 10^9, and at most 9 of them after the point. Kept in their node, they need
// not be read again from the line at each run.
std::optional<Node> smallNumber(const numbertext::DecimalParts &parts)
{
    if (parts.exponent != 0 || parts.negative || parts.fractionDigits.size() > 9 ||
        parts.integerDigits.size() + parts.fractionDigits.size() > 9)
        return std::nullopt;
    std::uint32_t whole = 0;
    for (const std::string_view run : {parts.integerDigits, parts.fractionDigits}) {
        for (const char c : run)
            whole = whole * 10 + std::uint32_t(c - '0');
    }
    Node node{Op::small};
    node.scale = static_cast<std::uint8_t>(parts.fractionDigits.size());
    node.offset = whole;
    return node;
}

struct Program
{
    std::vector<Node> nodes;
    QStringView text;               // the line the numbers are read from
    std::vector<std::string> names; // the names' values, as decimal text
};

// What reading a line gives: its program, or the reason it cannot be run.
struct Reading
{
    Program program;
    Refusal refusal = Refusal::none;
    qsizetype position = 0; // of a syntax error, in the text
    QString name;           // an unknown name
};

// ---------------------------------------------------------------------------------------------
// The grammar, as a state machine over the tokens: one function for each thing the parser can
// expect next. Each reads the current token and either takes it (moving on to the next) or
// leaves it for the state it switches to. Parentheses and bases waiting for their exponents are
// kept on heap stacks, not the call stack, so that any input is read in one pass.

// A base waiting for its exponent: in 2^-3^2 both 2 and 3 wait until 2 is read, the sign before
// each applying to its power as a whole.
struct PendingPower
{
    bool negate;
};

// One level of parentheses (or the whole line), and where its reading stands.
struct Level
{
    bool hasSum = false; // a term has been finished at this level
    TokenKind addOperator = TokenKind::plus;
    TokenKind mulOperator = TokenKind::end; // end: no operator, the next factor starts the term
    bool negate = false;                    // the signs before the operand being read
    bool operandIsPercentage = false;       // the operand's last postfix is %
    bool termIsPercentage = false;          // the term is one factor, a percentage
    Function function = Function::none;     // applied to the level's value when it closes
    std::size_t powerBase = 0;              // the first pending power that belongs to this level
};

bool isSign(TokenKind kind)
{
    return kind == TokenKind::plus || kind == TokenKind::minus;
}

class Parser
{
public:
    Parser(QStringView text, const NameLookup &names) : m_tokens(text), m_names(names)
    {
        reserve(text.size());
        m_reading.program.text = text;
        m_token = m_tokens.next();
    }

    Reading run();

private:
    enum class Expect
    {
        operand,        // a number, pi, a name, "(", a function or a sign
        argument,       // after a function name: "(", a sign or a number
        argumentNumber, // after a function name and a sign: a sign or a number
        operatorOrEnd,  // after an operand: an operator, a postfix, ")", implied "*" or the end
        finished,
    };

    void reserve(qsizetype length);
    bool readOperand();
    bool readArgument();
    bool readAfterOperand();
    bool readOperator();
    bool readPostfix();
    bool openLevel(Function applied);
    bool closeLevel();
    bool takeNumber(bool negative);
    bool takeName();
    void finishOperand();
    void takeFactor(bool percentage);
    void finishTerm();
    void emit(Op op, Function function = Function::none)
    {
        m_reading.program.nodes.push_back({op, function});
    }
    void emitNumber();
    void take() { m_token = m_tokens.next(); }
    Level &level() { return m_levels.back(); }

    Tokens m_tokens;
    const NameLookup &m_names;
    Token m_token;
    Reading m_reading;
    std::vector<Level> m_levels = std::vector<Level>(1);
    std::vector<PendingPower> m_powers;
    Expect m_expect = Expect::operand;
    Function m_function = Function::none; // the function whose argument is being read
    bool m_negateArgument = false;
    bool m_afterParenthesis = false; // the operand just read ended with ")", is π or a name
};

Reading Parser::run()
{
    if (m_token.kind == TokenKind::end) {
        m_reading.refusal = Refusal::empty;
        return std::move(m_reading);
    }
    for (;;) {
        bool ok = false;
        switch (m_expect) {
        case Expect::operand:
            ok = readOperand();
            break;
        case Expect::argument:
        case Expect::argumentNumber:
            ok = readArgument();
            break;
        case Expect::operatorOrEnd:
            ok = readAfterOperand();
            break;
        case Expect::finished:
            return std::move(m_reading);
        }
        if (!ok) {
            if (m_reading.refusal == Refusal::none) {
                m_reading.refusal = Refusal::syntax;
                m_reading.position = m_token.position;
            }
            m_reading.program = {};
            return std::move(m_reading);
        }
    }
}

void Parser::reserve(qsizetype length)
{
    // Never more operations than characters and one; reserved so that a long line is not copied
    // as its program grows.
    m_reading.program.nodes.reserve(std::size_t(length) + 1);
}

// The number token just read, to be read again from the line when the program runs: keeping
// every number's characters would take more memory than the line.
void Parser::emitNumber()
{
    if (const std::optional<Node> small = smallNumber(m_token.number)) {
        m_reading.program.nodes.push_back(*small);
        return;
    }
    Node node{Op::number};
    node.offset = static_cast<std::uint32_t>(m_token.position);
    m_reading.program.nodes.push_back(node);
}

bool Parser::openLevel(Function applied)
{
    if (m_levels.size() > static_cast<std::size_t>(maxNesting)) {
        m_reading.refusal = Refusal::tooCostly;
        return false;
    }
    m_levels.emplace_back();
    level().function = applied;
    level().powerBase = m_powers.size();
    m_expect = Expect::operand;
    return true;
}

// A number token as the operand, with a function's sign and the function applied when one is
// waiting for it.
bool Parser::takeNumber(bool negative)
{
    emitNumber();
    if (negative)
        emit(Op::negate);
    if (m_function != Function::none)
        emit(Op::function, m_function);
    m_function = Function::none;
    m_expect = Expect::operatorOrEnd;
    m_afterParenthesis = false;
    take();
    return true;
}

// A name's value, from the caller, as the operand: read like a typed number, with its sign, and
// used like π.
bool Parser::takeName()
{
    const std::optional<QString> value = m_names ? m_names(m_token.name) : std::nullopt;
    std::string digits;
    if (value) {
        for (const QChar c : QStringView(*value).trimmed())
            digits.push_back(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\0');
    }
    if (!value || digits.empty() || numbertext::scanLeadingNumber(digits).length != digits.size()) {
        m_reading.refusal = Refusal::unknownName;
        m_reading.name = m_token.name.toString();
        return false;
    }
    Program &program = m_reading.program;
    Node node{Op::name};
    node.offset = static_cast<std::uint32_t>(program.names.size());
    program.names.push_back(std::move(digits));
    program.nodes.push_back(node);
    m_expect = Expect::operatorOrEnd;
    m_afterParenthesis = true;
    take();
    return true;
}

bool Parser::readOperand()
{
    switch (m_token.kind) {
    case TokenKind::plus:
    case TokenKind::minus:
        if (m_token.kind == TokenKind::minus)
            level().negate = !level().negate;
        take();
        return true;
    case TokenKind::open:
        take();
        return openLevel(Function::none);
    case TokenKind::number:
        return takeNumber(false);
    case TokenKind::pi:
        // Like a number in parentheses: a number may follow it, as a factor.
        emit(Op::pi);
        m_expect = Expect::operatorOrEnd;
        m_afterParenthesis = true;
        take();
        return true;
    case TokenKind::name:
        return takeName();
    case TokenKind::function:
        m_function = m_token.function;
        m_negateArgument = false;
        m_expect = Expect::argument;
        take();
        return true;
    default:
        return false;
    }
}

bool Parser::readArgument()
{
    if (m_token.kind == TokenKind::open && m_expect == Expect::argument) {
        const Function function = m_function;
        m_function = Function::none;
        take();
        return openLevel(function);
    }
    if (isSign(m_token.kind)) {
        if (m_token.kind == TokenKind::minus)
            m_negateArgument = !m_negateArgument;
        m_expect = Expect::argumentNumber;
        take();
        return true;
    }
    return m_token.kind == TokenKind::number && takeNumber(m_negateArgument);
}

// ² ³ % ! on the operand just read; "%%" is an error.
bool Parser::readPostfix()
{
    const bool afterPercentage = level().operandIsPercentage;
    level().operandIsPercentage = m_token.kind == TokenKind::percent;
    switch (m_token.kind) {
    case TokenKind::square:
        emit(Op::square);
        break;
    case TokenKind::cube:
        emit(Op::cube);
        break;
    case TokenKind::percent:
        if (afterPercentage)
            return false;
        emit(Op::percent);
        break;
    default:
        emit(Op::factorial);
        break;
    }
    m_afterParenthesis = false;
    take();
    return true;
}

// After an operand: a postfix on it, ^ making it a base that waits for its exponent, or, the
// operand complete, what joins it to the next.
bool Parser::readAfterOperand()
{
    switch (m_token.kind) {
    case TokenKind::square:
    case TokenKind::cube:
    case TokenKind::percent:
    case TokenKind::factorial:
        return readPostfix();
    case TokenKind::power:
        m_powers.push_back({level().negate});
        level().negate = false;
        level().operandIsPercentage = false;
        m_expect = Expect::operand;
        take();
        return true;
    default:
        finishOperand();
        return readOperator();
    }
}

// The operand is complete: its sign and the powers waiting for it are applied, right to left,
// and it is multiplied into the term.
void Parser::finishOperand()
{
    Level &current = level();
    // A percentage in an exponent makes no percentage of the power.
    const bool percentage = current.operandIsPercentage && m_powers.size() == current.powerBase;
    current.operandIsPercentage = false;
    if (current.negate)
        emit(Op::negate);
    current.negate = false;
    while (m_powers.size() > current.powerBase) {
        emit(Op::power);
        if (m_powers.back().negate)
            emit(Op::negate);
        m_powers.pop_back();
    }
    takeFactor(percentage);
}

void Parser::takeFactor(bool percentage)
{
    Level &current = level();
    const TokenKind op = current.mulOperator;
    current.mulOperator = TokenKind::end;
    current.termIsPercentage = percentage && op == TokenKind::end;
    if (op == TokenKind::times)
        emit(Op::multiply);
    else if (op == TokenKind::divide)
        emit(Op::divide);
}

// The percentage rule, applied when a term is added: a term that is just a percentage (one
// factor whose last postfix is %, not a power's exponent: see finishOperand), after + or -, is
// that share of the sum before it: 100+20% = 120, 100-20% = 80. Multiplied or divided, a
// percentage is a plain hundredth again: 100-20%*100 = 80.
void Parser::finishTerm()
{
    Level &current = level();
    if (!current.hasSum) {
        current.hasSum = true;
        return;
    }
    const bool plus = current.addOperator == TokenKind::plus;
    if (current.termIsPercentage)
        emit(plus ? Op::addShare : Op::subtractShare);
    else
        emit(plus ? Op::add : Op::subtract);
}

bool Parser::readOperator()
{
    switch (m_token.kind) {
    case TokenKind::plus:
    case TokenKind::minus:
        finishTerm();
        level().addOperator = m_token.kind;
        break;
    case TokenKind::times:
    case TokenKind::divide:
        level().mulOperator = m_token.kind;
        break;
    case TokenKind::close:
        return closeLevel();
    case TokenKind::number:
        // Implied multiplication: the token starts the next factor.
        if (!m_afterParenthesis)
            return false;
        [[fallthrough]];
    case TokenKind::open:
    case TokenKind::function:
    case TokenKind::pi:
    case TokenKind::name:
        level().mulOperator = TokenKind::times;
        m_expect = Expect::operand;
        return true;
    case TokenKind::end:
        if (m_levels.size() != 1)
            return false; // a parenthesis left open
        finishTerm();
        m_expect = Expect::finished;
        return true;
    default:
        return false;
    }
    m_expect = Expect::operand;
    take();
    return true;
}

// ")": the level's value, with its function applied, is the operand of the level around it.
bool Parser::closeLevel()
{
    if (m_levels.size() == 1)
        return false;
    finishTerm();
    if (level().function != Function::none)
        emit(Op::function, level().function);
    m_levels.pop_back();
    level().operandIsPercentage = false;
    m_afterParenthesis = true;
    take();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Running the program.

// The work of a line is counted in units of about one bit times one operation: an operation on
// exact values costs by the size of its operands (exactWork), one on approximate values its
// precision in bits times the weight below. A unit is of the order of a nanosecond on the machines
// the program is measured on (docs/performance.md), but it is a count, not a time: every machine
// refuses the same lines.
//
// A line may take a fixed amount of work and an amount for each of its characters: the longest
// line a box holds (32,767 characters) then gets about 5.6e7 units, under a tenth of a second
// on the slowest machine measured, while a long everyday line, or one of megabytes from a file,
// is never refused for being long.
constexpr double workForAnyLine = 3e7;
constexpr double workPerCharacter = 800;

// The cost of an operation on approximate values, per bit of precision: elementary arithmetic
// about 1 to 4; a root about a product's; the functions that need a series or an argument
// reduction grow faster than the precision, with about √(p/64) terms of p bits each (MPFI at
// 256 to 16384 bits: cos, log and exp take about 10 µs at 256 bits and 1.5 to 3.5 ms at 16384;
// MPFR's inverse sine and tangent several times more).
double approximateWeight(const Node &node, double bits)
{
    const double series = 16 * std::sqrt(bits / 64);
    switch (node.op) {
    case Op::number:
    case Op::small:
    case Op::name:
    case Op::pi: // MPFR keeps π once computed
    case Op::negate:
    case Op::add:
    case Op::subtract:
    case Op::percent:
        return 1;
    case Op::square:
    case Op::cube:
    case Op::multiply:
    case Op::divide:
    case Op::addShare:
    case Op::subtractShare:
        return 4;
    case Op::factorial:
        return 8;
    case Op::power: // a logarithm and an exponential
        return 2 * series;
    case Op::function:
        switch (node.function) {
        case Function::absolute:
            return 1;
        case Function::squareRoot:
        case Function::cubeRoot:
            return 8;
        case Function::commonLog: // a logarithm and a quotient
            return 2 * series;
        case Function::arcsin:
        case Function::arccos:
            return 5 * series;
        case Function::arctan:
            return 10 * series;
        default:
            return series;
        }
    }
    return series;
}

Refusal apply(Function function, Number &x)
{
    switch (function) {
    case Function::none:
        return Refusal::none;
    case Function::squareRoot:
        return squareRoot(x);
    case Function::cubeRoot:
        return cubeRoot(x);
    case Function::sin:
        return sinDegrees(x);
    case Function::cos:
        return cosDegrees(x);
    case Function::tan:
        return tanDegrees(x);
    case Function::cot:
        return cotDegrees(x);
    case Function::arcsin:
        return arcsinDegrees(x);
    case Function::arccos:
        return arccosDegrees(x);
    case Function::arctan:
        return arctanDegrees(x);
    case Function::commonLog:
        return commonLog(x);
    case Function::naturalLog:
        return naturalLog(x);
    case Function::absolute:
        return absolute(x);
    }
    return Refusal::syntax;
}

// The size of an exact value in GMP's limbs of 64 bits: its rational part and the coefficients of
// its irrational terms.
double exactLimbs(const Number &x)
{
    if (!x.isExact())
        return 0;
    const auto limbsOf = [](mpq_srcptr q) {
        return double(mpz_size(mpq_numref(q)) + mpz_size(mpq_denref(q)));
    };
    double limbs = limbsOf(x.rational());
    for (const Term &term : x.terms())
        limbs += limbsOf(term.coefficient.get_mpq_t());
    return limbs;
}

// The work of an operation on an exact operand of n limbs: sums, signs and the reduction of an
// angle grow as n; GMP's products, quotients and common divisors about as n^1.5 over the sizes
// an exact value may take (a quotient of two 500-limb rationals takes some 60 µs).
double exactWork(const Node &node, const Number &x)
{
    const double limbs = exactLimbs(x);
    switch (node.op) {
    case Op::multiply:
    case Op::divide:
    case Op::power:
    case Op::square:
    case Op::cube:
    case Op::addShare:
    case Op::subtractShare:
        return limbs <= 2 ? 2 * limbs : 2 * limbs * std::sqrt(limbs);
    default:
        return 2 * limbs;
    }
}

// How narrow, as a power of two, a value of magnitude below 2^magnitude must be for its digits:
// its last shown digit, and 64 bits more, so that only a value very near a rounding boundary needs
// a finer run still. A value written with `places` decimal places shows them up to 10^50, and
// numbertext::resultDigits significant digits beyond, as a result written without places does.
long neededWidth(long magnitude, std::optional<int> places)
{
    constexpr long guardBits = 64;
    // ceil(log2(10) * digits), for the digits a value shows
    const auto bitsOf = [](int digits) { return long(std::ceil(3.3219280948873623 * digits)); };
    const long significant = magnitude - bitsOf(numbertext::resultDigits);
    return (places ? std::max(-bitsOf(*places), significant) : significant) - guardBits;
}

// A value on the run's stack: whether it and every value it was computed from are exact (and so
// the same at every precision), and the last node of the program that computed it.
struct Entry
{
    Number value;
    bool exactThroughout = false;
    std::uint32_t root = 0;
};

// A width no part is asked for: the part is run again at the run's precision, whatever its width.
constexpr long anyWidth = std::numeric_limits<long>::min();

// The most memory the approximations kept take, 64 MiB: a line of megabytes that needs a finer
// precision keeps what fits and computes the rest again.
constexpr double mostKeptBytes = 64.0 * 1024 * 1024;

// The work of reading the size of a kept value, in planning a run: a few small MPFR operations.
constexpr double planningWork = 200;

// Runs a program at one precision after another, each operation on the value stack in place.
//
// Each approximation a run computes is kept: an interval that holds its part's true value
// whatever precision it was computed at (a line whose values are all exact keeps nothing, and
// needs no second run). From the second run on, the largest parts that are exact throughout (the
// same at every precision) are kept too. Before each run from the second on, the machine works out
// from the top down how narrow each part must be for its parent: the whole line as narrow as its
// digits need (needWidth), or the operands of a decision the last run could not take as narrow as
// the finer precision makes them. A part already that narrow is used as kept and not computed
// again; so is one whose share of its parent's width is negligible (a small term of a sum, a
// factor of a small product). Only the parts that stand in the way of the result are run again,
// at the finer precision, and each keeps its best approximation for the next run.
class Machine
{
public:
    // `length` is that of the line, in characters.
    Machine(const Program &program, qsizetype length);

    // How a run uses what earlier runs kept: the parts the plan finds narrow enough, or only the
    // exact ones, every approximation computed afresh.
    enum class Reuse
    {
        planned,
        exactOnly,
    };
    // The value at `precision`, or why there is none.
    Refusal run(mpfr_prec_t precision, Number &result, Reuse reuse = Reuse::planned);
    // Whether a run at the same precision that computes every approximation afresh may decide
    // what the last run could not: it stopped at a decision other than the one it was planned
    // for, and used approximations kept from earlier runs, which the plan did not narrow for it.
    bool afreshMayDecide() const { return m_reusedApproximations && m_unplannedDecision; }
    // The last run's value left a digit open, and its digits need it no wider than 2^width: the
    // next run narrows it that far, or, where it is that narrow already, as far as the finer
    // precision makes it.
    void needWidth(long width) { m_need = width; }
    // Whether the last run's value and every value it was computed from are exact: the value is
    // then the same at every precision and needs no run again.
    bool exactThroughout() const { return m_stack[0].exactThroughout; }

private:
    struct Kept
    {
        Kept(const Number &value, bool exactThroughout)
            : value(value), exactThroughout(exactThroughout)
        {}
        Number value;
        bool exactThroughout;
    };

    Refusal step(const Node &node, mpfr_prec_t precision, const Entry *operands, Number &value);
    void prepareKeeping();
    void plan(mpfr_prec_t precision, Reuse reuse);
    void targetOperands(std::uint32_t node, long width, long target);
    std::uint32_t firstOperand(std::uint32_t node) const { return m_first[node - 1] - 1; }
    bool isKept(std::uint32_t node) const { return m_keptAt[node] != 0; }
    Kept &kept(std::uint32_t node) { return m_kept[m_keptAt[node] - 1]; }
    void keep(std::uint32_t node, const Number &value, bool exactThroughout);
    bool overBudget(double work);

    const Program &m_program;
    int m_runs = 0;
    std::vector<std::uint32_t> m_first;  // the first node of each node's part of the program
    std::vector<std::uint32_t> m_keptAt; // each node's value in m_kept, plus one; 0: none kept
    std::deque<Kept> m_kept;             // never moved: a value is copied once, when it is kept
    double m_keptBytes = 0;
    // For the first node of a part that the run uses as kept: that part's last node, plus one.
    std::vector<std::uint32_t> m_usedAt;
    std::vector<long> m_target; // how narrow each part must be, as a power of two, or anyWidth
    std::vector<Entry> m_stack;
    Number m_firstOperand;     // a copy, while an operation replaces it, where it is to be kept
    std::size_t m_deepest = 0; // the most values on the stack at once
    mpfr_prec_t m_lastPrecision = 0;
    std::optional<std::uint32_t> m_undecided; // the node whose decision the last run could not take
    std::optional<long> m_need;               // how narrow the last run's value must become
    bool m_reusedApproximations = false;
    bool m_unplannedDecision = false;
    double m_work = 0;
    double m_budget;
};

Machine::Machine(const Program &program, qsizetype length)
    : m_program(program), m_budget(workForAnyLine + workPerCharacter * double(length))
{
    std::size_t depth = 0;
    for (const Node &node : program.nodes) {
        depth = depth + 1 - std::size_t(operandCount(node.op));
        m_deepest = std::max(m_deepest, depth);
    }
}

// Where each part of the program starts: made when the first value is kept.
void Machine::prepareKeeping()
{
    if (!m_first.empty())
        return;
    const std::vector<Node> &nodes = m_program.nodes;
    m_first.resize(nodes.size());
    m_keptAt.assign(nodes.size(), 0);
    m_usedAt.assign(nodes.size(), 0);
    m_target.assign(nodes.size(), anyWidth);
    // Each node's part starts where the part of its first operand starts.
    std::vector<std::uint32_t> starts;
    starts.reserve(m_deepest);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        std::uint32_t first = i;
        for (int k = operandCount(nodes[i].op); k > 0; --k) {
            first = starts.back();
            starts.pop_back();
        }
        m_first[i] = first;
        starts.push_back(first);
    }
}

void Machine::keep(std::uint32_t node, const Number &value, bool exactThroughout)
{
    prepareKeeping();
    // An interval's two ends, and the value's own size.
    const auto bytes = [](const Number &x) { return double(x.precision()) / 4 + sizeof(Kept); };
    if (isKept(node)) {
        Kept &part = kept(node);
        if (!part.exactThroughout)
            m_keptBytes += bytes(value) - bytes(part.value);
        part.value = value;
        part.exactThroughout = exactThroughout;
        return;
    }
    if (!exactThroughout) {
        if (m_keptBytes + bytes(value) > mostKeptBytes)
            return;
        m_keptBytes += bytes(value);
    }
    m_kept.emplace_back(value, exactThroughout);
    m_keptAt[node] = static_cast<std::uint32_t>(m_kept.size());
}

// The operands of `node`, whose kept value is 2^width wide and must become 2^target wide: an
// operand whose share of the width is negligible is used as kept, each other must narrow as much.
void Machine::targetOperands(std::uint32_t node, long width, long target)
{
    const Op op = m_program.nodes[node].op;
    const int count = operandCount(op);
    const std::uint32_t operands[2] = {count == 2 ? firstOperand(node) : node - 1, node - 1};
    Extent extents[2];
    for (int k = 0; k < count; ++k) {
        if (!isKept(operands[k]))
            return; // not kept: the operands are computed again, whatever their width
        extents[k] = extentOf(kept(operands[k]).value);
        m_work += planningWork;
    }
    // The power of two by which an operand's width is multiplied in the node's: known for sums,
    // products and quotients; for the functions, powers and the percentage rule, every operand
    // is taken to matter.
    const auto factor = [&](int k) -> std::optional<long> {
        switch (op) {
        case Op::add:
        case Op::subtract:
        case Op::negate:
        case Op::percent:
            return 0;
        case Op::multiply:
            return extents[1 - k].magnitude;
        case Op::divide:
            if (extents[1].least == Extent::none)
                return std::nullopt;
            return k == 0 ? -extents[1].least : extents[0].magnitude - 2 * extents[1].least;
        default:
            return std::nullopt;
        }
    };
    for (int k = 0; k < count; ++k) {
        const long own = extents[k].width;
        if (own == Extent::none)
            continue; // exact
        // A share of under an eighth of the width asked for is negligible.
        const std::optional<long> f = factor(k);
        m_target[operands[k]] = f && *f + own <= target - 3 ? own : own + (target - width) - 1;
    }
}

// Works out which parts the next run uses as kept.
void Machine::plan(mpfr_prec_t precision, Reuse reuse)
{
    const auto count = static_cast<std::uint32_t>(m_program.nodes.size());
    std::fill(m_target.begin(), m_target.end(), anyWidth);
    std::fill(m_usedAt.begin(), m_usedAt.end(), 0);
    if (reuse == Reuse::exactOnly) {
        for (std::uint32_t i = count; i-- > 0;) {
            if (isKept(i) && kept(i).exactThroughout && m_usedAt[m_first[i]] <= i)
                m_usedAt[m_first[i]] = i + 1;
        }
        return;
    }
    // As narrow as a run at the finer precision makes a value.
    const long finer = long(precision) - long(m_lastPrecision);
    if (m_undecided) {
        // The operands of the decision as narrow as the finer precision makes them; the parts
        // computed before it as narrow as a result's digits need of a value their size (should
        // the whole need more, the run after this one narrows them further).
        const std::uint32_t node = *m_undecided;
        const int operands = operandCount(m_program.nodes[node].op);
        for (int k = 0; k < operands; ++k) {
            const std::uint32_t operand = k == 0 && operands == 2 ? firstOperand(node) : node - 1;
            if (isKept(operand))
                m_target[operand] = extentOf(kept(operand).value).width - finer;
        }
        for (std::uint32_t part = m_first[node]; part-- > 0; part = m_first[part]) {
            if (isKept(part)) {
                m_target[part] = neededWidth(extentOf(kept(part).value).magnitude, std::nullopt);
                m_work += planningWork;
            }
        }
    } else if (m_need && isKept(count - 1)) {
        const long width = extentOf(kept(count - 1).value).width;
        m_target[count - 1] = width > *m_need ? *m_need : width - finer;
    }
    for (std::uint32_t i = count; i-- > 0;) {
        if (!isKept(i))
            continue;
        const Kept &part = kept(i);
        bool used = part.exactThroughout;
        if (!used && m_target[i] != anyWidth) {
            const long width = extentOf(part.value).width;
            m_work += planningWork;
            used = width == Extent::none || width <= m_target[i];
            if (!used)
                targetOperands(i, width, m_target[i]);
        }
        // The outermost part used as kept that starts at a node is the one the run meets first.
        if (used && m_usedAt[m_first[i]] <= i)
            m_usedAt[m_first[i]] = i + 1;
    }
}

bool Machine::overBudget(double work)
{
    m_work += work;
    return m_work > m_budget;
}

Refusal Machine::step(const Node &node, mpfr_prec_t precision, const Entry *operands, Number &value)
{
    const Number *y = operandCount(node.op) == 2 ? &operands[1].value : nullptr;
    switch (node.op) {
    case Op::number: {
        Tokens tokens(m_program.text.sliced(node.offset));
        return fromDecimal(value, tokens.next().number, precision);
    }
    case Op::small: {
        static constexpr std::uint32_t powers[] = {
            1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000, 1000000000};
        mpq_set_ui(value.rational(), node.offset, powers[node.scale]);
        mpq_canonicalize(value.rational());
        value.setExact();
        value.setPrecision(precision);
        return Refusal::none;
    }
    case Op::name:
        return fromDecimal(value, numbertext::scanLeadingNumber(m_program.names[node.offset]),
                           precision);
    case Op::pi:
        setPi(value, precision);
        return Refusal::none;
    case Op::negate:
        negate(value);
        return Refusal::none;
    case Op::function:
        return apply(node.function, value);
    case Op::square:
        return raise(value, 2);
    case Op::cube:
        return raise(value, 3);
    case Op::percent:
        return percent(value);
    case Op::factorial:
        return factorial(value);
    case Op::add:
        return add(value, *y);
    case Op::subtract:
        return subtract(value, *y);
    case Op::addShare:
    case Op::subtractShare: {
        if (value.isExact() && y->isExact()) {
            // a ± a·b as a·(1 ± b), the same exact value: one product with a small factor
            // instead of a sum of two fractions as large as a (100+5%+5%+... would otherwise
            // add fractions of thousands of bits at each step).
            Number factor = *y;
            if (node.op == Op::subtractShare)
                negate(factor);
            Number one(precision);
            mpq_set_ui(one.rational(), 1, 1);
            one.setExact();
            if (const Refusal refusal = add(factor, one); refusal != Refusal::none)
                return refusal;
            return multiply(value, factor);
        }
        Number share = *y;
        if (const Refusal refusal = multiply(share, value); refusal != Refusal::none)
            return refusal;
        return node.op == Op::addShare ? add(value, share) : subtract(value, share);
    }
    case Op::multiply:
        return multiply(value, *y);
    case Op::divide:
        return divide(value, *y);
    case Op::power:
        return raise(value, *y);
    }
    return Refusal::syntax;
}

Refusal Machine::run(mpfr_prec_t precision, Number &result, Reuse reuse)
{
    const std::vector<Node> &nodes = m_program.nodes;
    // The values stay from run to run, and from one operation to the next: writing a new value
    // into one reuses its storage.
    if (m_stack.size() < m_deepest)
        m_stack.resize(m_deepest);
    // Exact parts are kept from the second run on: most lines need no second, and keeping them
    // costs a copy.
    const bool keeping = ++m_runs > 1;
    if (keeping) {
        prepareKeeping();
        plan(precision, reuse);
    }
    const std::optional<std::uint32_t> plannedFor = m_undecided;
    m_reusedApproximations = false;
    m_unplannedDecision = false;
    m_undecided.reset();
    m_need.reset();
    m_lastPrecision = precision;
    std::size_t size = 0;
    const auto bits = double(precision);
    for (std::uint32_t i = 0; i < nodes.size(); ++i) {
        if (const std::uint32_t used = keeping ? m_usedAt[i] : 0) {
            const std::uint32_t root = used - 1;
            const Kept &part = kept(root);
            Entry &entry = m_stack[size++];
            entry.value = part.value;
            entry.exactThroughout = part.exactThroughout;
            entry.root = root;
            m_reusedApproximations = m_reusedApproximations || !part.exactThroughout;
            i = root;
            // A copy: as long as a number read.
            if (overBudget(part.exactThroughout ? exactLimbs(part.value) : bits / 64))
                return Refusal::tooCostly;
            continue;
        }
        const Node &node = nodes[i];
        const int count = operandCount(node.op);
        if (count == 0)
            ++size;
        Entry *operands = &m_stack[size - std::size_t(std::max(count, 1))];
        bool exactOperands = true;
        double work = 0;
        for (int k = 0; k < count; ++k) {
            exactOperands = exactOperands && operands[k].exactThroughout;
            work += exactWork(node, operands[k].value);
        }
        if (count > 0) {
            // An operand used as kept may carry a coarser precision: the operation computes at
            // this run's.
            operands[0].value.raisePrecision(precision);
        }
        // The first operand becomes the result: copied first where it is to be kept.
        const bool keepFirst =
            keeping && count > 0 && operands[0].exactThroughout && !isKept(operands[0].root);
        if (keepFirst)
            m_firstOperand = operands[0].value;
        const std::uint32_t firstRoot = operands[0].root;
        const Refusal refusal = step(node, precision, operands, operands[0].value);
        const bool exactThroughout =
            refusal == Refusal::none && exactOperands && operands[0].value.isExact();
        if (keeping && !exactThroughout) {
            // The largest parts exact throughout are kept where they meet one that is not.
            if (keepFirst)
                keep(firstRoot, m_firstOperand, true);
            if (count == 2 && operands[1].exactThroughout && !isKept(operands[1].root))
                keep(operands[1].root, operands[1].value, true);
        }
        if (refusal != Refusal::none) {
            if (keeping && refusal == Refusal::undecided) {
                // The values below the failed operation are whole: keep what is exact among them.
                for (Entry *entry = m_stack.data(); entry != operands; ++entry) {
                    if (entry->exactThroughout && !isKept(entry->root))
                        keep(entry->root, entry->value, true);
                }
            }
            if (refusal == Refusal::undecided) {
                m_undecided = i;
                m_unplannedDecision = plannedFor != i;
            }
            return refusal;
        }
        operands[0].exactThroughout = exactThroughout;
        operands[0].root = i;
        if (!exactThroughout) {
            work += approximateWeight(node, bits) * bits;
            keep(i, operands[0].value, false);
        } else if (count == 0) {
            work += exactLimbs(operands[0].value); // a number read: linear in its size
        }
        if (overBudget(work))
            return Refusal::tooCostly;
        if (count > 1)
            size -= std::size_t(count - 1);
    }
    result = m_stack[0].value;
    return Refusal::none;
}

// The column of a position in the text: characters counted from 1, a surrogate pair as one.
int columnOf(QStringView text, qsizetype position)
{
    int column = 1;
    for (qsizetype i = 0; i < position && i < text.size(); ++i) {
        if (!text[i].isLowSurrogate() || i == 0 || !text[i - 1].isHighSurrogate())
            ++column;
    }
    return column;
}

// The line without one "=" closing it: 25+30= is 25+30.
QStringView withoutClosingEquals(QStringView text)
{
    qsizetype end = text.size();
    const auto blank = [&](qsizetype i) {
        const char16_t u = text[i].unicode();
        return u == u' ' || u == u'\t' || u == u'\u3000';
    };
    while (end > 0 && blank(end - 1))
        --end;
    if (end > 0 && (text[end - 1] == u'=' || text[end - 1] == u'＝'))
        return text.first(end - 1);
    return text;
}

// The line as read, or the outcome that refuses it.
std::optional<Program> programOf(QStringView expression, const NameLookup &names, Outcome &outcome)
{
    const QStringView text = withoutClosingEquals(expression);
    Reading reading = Parser(text, names).run();
    outcome.refusal = reading.refusal;
    if (reading.refusal == Refusal::syntax)
        outcome.column = columnOf(text, reading.position);
    outcome.name = std::move(reading.name);
    if (reading.refusal != Refusal::none)
        return std::nullopt;
    return std::move(reading.program);
}

// Runs the line at each precision in turn until settle(value, exact) takes the value
// (Refusal::none), refuses it, or leaves it open (Refusal::undecided): an undecided step, or a
// value left open, is tried again finer, each part only as far as the result needs. The run at
// the finest precision may meet a decision that no run was planned for, with a kept
// approximation too wide for it: one more run there computes every approximation afresh, as
// narrow as that precision makes it, before the line is refused as undecided.
template <typename Settle> Refusal runLevels(Machine &machine, Number &value, Settle settle)
{
    bool exact = false;
    for (int level = 0; level < precisionLevels; ++level) {
        // An exact value whose digits its interval left open is only approximated finer: (2-√3)^n
        // is a difference of two numbers near (2+√3)^n.
        if (exact) {
            value.setPrecision(precisionBits(level));
        } else {
            const Refusal refusal = machine.run(precisionBits(level), value);
            if (refusal == Refusal::undecided)
                continue;
            if (refusal != Refusal::none)
                return refusal;
            exact = machine.exactThroughout();
        }
        if (const Refusal refusal = settle(value, exact); refusal != Refusal::undecided)
            return refusal;
    }
    if (exact || !machine.afreshMayDecide())
        return Refusal::undecided;
    const Refusal refusal =
        machine.run(precisionBits(precisionLevels - 1), value, Machine::Reuse::exactOnly);
    if (refusal != Refusal::none)
        return refusal;
    return settle(value, machine.exactThroughout());
}

// Reads the line, then runs it until write(value) gives its text.
template <typename Write>
Outcome calculated(QStringView expression, const NameLookup &names, std::optional<int> places,
                   Write write)
{
    Outcome outcome;
    const std::optional<Program> program = programOf(expression, names, outcome);
    if (!program)
        return outcome;
    Machine machine(*program, expression.size());
    Number value;
    outcome.refusal = runLevels(machine, value, [&](const Number &v, bool exact) {
        if (shownBeyondRange(v))
            return Refusal::tooLarge;
        if (std::optional<QString> text = write(v)) {
            outcome.text = std::move(*text);
            return Refusal::none;
        }
        if (!exact)
            machine.needWidth(neededWidth(extentOf(v).magnitude, places));
        return Refusal::undecided;
    });
    return outcome;
}

} // namespace

Outcome calculate(QStringView expression, int places, const NameLookup &names)
{
    return calculated(expression, names, places,
                      [places](const Number &value) { return toRoundedText(value, places); });
}

Outcome calculateSignificant(QStringView expression, const NameLookup &names)
{
    return calculated(expression, names, std::nullopt,
                      [](const Number &value) { return toText(value); });
}

std::optional<Number> evaluateNumber(QStringView expression)
{
    Outcome outcome;
    const std::optional<Program> program = programOf(expression, {}, outcome);
    if (!program)
        return std::nullopt;
    Machine machine(*program, expression.size());
    Number value;
    if (runLevels(machine, value, [](const Number &, bool) { return Refusal::none; }) !=
        Refusal::none)
        return std::nullopt;
    return value;
}

QString evaluateRounded(QStringView expression, int places)
{
    return calculate(expression, places).text;
}

QString evaluate(QStringView expression)
{
    return calculateSignificant(expression).text;
}

} // namespace evaluator
