// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "parser.h"

#include "fullwidth.h"
#include "tokens.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace evaluator {

namespace {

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
    int arguments = 1;                      // the function's argument being read, from 1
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
    bool takeConstantArgument();
    bool nextArgument();
    void emitFunction(Function function, int arguments);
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
        m_reading.refusal = Refusal::tooDeep;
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
    emitFunction(m_function, 1);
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

// π or a name as a function's argument, with its signs, like a number: √π, sin -π, lg 房租.
bool Parser::takeConstantArgument()
{
    const Function function = m_function;
    const bool negative = m_negateArgument;
    m_function = Function::none;
    if (m_token.kind == TokenKind::pi) {
        emit(Op::pi);
        take();
    } else if (!takeName()) {
        return false;
    }
    if (negative)
        emit(Op::negate);
    emitFunction(function, 1);
    m_expect = Expect::operatorOrEnd;
    m_afterParenthesis = false; // sin π 2 is no product
    return true;
}

// The operations of a function whose arguments have been read: min and max of several combine
// them at each comma (nextArgument), round alone rounds to a whole number, a base-2 logarithm
// is ln x / ln 2.
void Parser::emitFunction(Function function, int arguments)
{
    switch (function) {
    case Function::none:
        return;
    case Function::minimum:
    case Function::maximum:
        if (arguments > 1)
            emit(function == Function::minimum ? Op::minimum : Op::maximum);
        return;
    case Function::round:
        if (arguments == 1)
            m_reading.program.nodes.push_back({Op::small}); // no places: 0
        emit(Op::round);
        return;
    case Function::binaryLog: {
        emit(Op::function, Function::naturalLog);
        Node two{Op::small};
        two.offset = 2;
        m_reading.program.nodes.push_back(two);
        emit(Op::function, Function::naturalLog);
        emit(Op::divide);
        return;
    }
    default:
        emit(Op::function, function);
        return;
    }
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
    if (m_token.kind == TokenKind::pi || m_token.kind == TokenKind::name)
        return takeConstantArgument();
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
    case TokenKind::comma:
        return nextArgument();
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

// "," between a function's arguments: min and max take any number of them, round one or two; a
// comma anywhere else is an error. The argument just read is complete, and the next is read as
// if the parenthesis had just opened.
bool Parser::nextArgument()
{
    Level &current = level();
    const Function function = current.function;
    const int arguments = current.arguments;
    const bool several = function == Function::minimum || function == Function::maximum;
    if (!several && !(function == Function::round && arguments == 1))
        return false;
    finishTerm();
    if (several)
        emitFunction(function, arguments);
    const std::size_t powerBase = current.powerBase;
    current = Level{};
    current.function = function;
    current.powerBase = powerBase;
    current.arguments = arguments + 1;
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
    emitFunction(level().function, level().arguments);
    m_levels.pop_back();
    level().operandIsPercentage = false;
    m_afterParenthesis = true;
    take();
    return true;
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
        const char16_t u = fullwidth::halfWidth(text[i].unicode());
        return u == u' ' || u == u'\t';
    };
    while (end > 0 && blank(end - 1))
        --end;
    if (end > 0 && fullwidth::halfWidth(text[end - 1]) == u'=')
        return text.first(end - 1);
    return text;
}

} // namespace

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

} // namespace evaluator
