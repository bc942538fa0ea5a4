// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include "tokens.h"

#include <vector>

namespace evaluator {

namespace {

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

// A base waiting for its exponent: in 2^-3^2 both 2 and 3 wait until 2 is read, the sign before
// each applying to its power as a whole.
struct PendingPower
{
    Number base;
    bool negate;
};

// One level of parentheses (or the whole expression): the sum of the finished terms, the term
// being multiplied out, and the operand being read with the signs before it. A term that is
// just a percentage after + or - (100+20%) is that share of the sum before it. Keeping these
// levels (and the bases waiting for an exponent) on heap stacks instead of the call stack lets
// any input, however deeply nested or however many signs or powers it repeats, be read in one
// pass without recursion.
struct Level
{
    Number sum;
    Number term;
    Number operand;
    bool hasSum = false;
    TokenKind addOperator = TokenKind::plus;
    TokenKind mulOperator = TokenKind::end; // end: no operator, the next factor starts the term
    bool negate = false;
    bool operandIsPercentage = false;   // the operand's last postfix is %
    bool termIsPercentage = false;      // the term is one factor, a percentage
    Function function = Function::none; // applied to the level's value when it closes
    std::size_t powerBase = 0;          // the first pending power that belongs to this level
    Refusal refusal = Refusal::none;    // why the last operation on this level failed

    bool accept(Refusal result)
    {
        refusal = result;
        return result == Refusal::none;
    }

    // The percentage rule, applied when a term is added: a term that is just a percentage (one
    // factor whose last postfix is %, not a power's exponent: see finishOperand), after + or -,
    // is that share of the sum before it: 100+20% = 120, 100-20% = 80. Multiplied or divided,
    // a percentage is a plain hundredth again: 100-20%*100 = 80.
    bool shareOfSum() { return !termIsPercentage || accept(multiply(term, sum)); }

    bool takeFactor(const Number &value, bool percentage)
    {
        const TokenKind op = mulOperator;
        mulOperator = TokenKind::end;
        termIsPercentage = percentage && op == TokenKind::end;
        if (op == TokenKind::times)
            return accept(multiply(term, value));
        if (op == TokenKind::divide)
            return accept(divide(term, value));
        term = value;
        return true;
    }

    bool finishTerm()
    {
        if (!hasSum) {
            hasSum = true;
            sum = term;
            return true;
        }
        if (!shareOfSum())
            return false;
        return accept(addOperator == TokenKind::plus ? add(sum, term) : subtract(sum, term));
    }

    // The operand is complete: its sign and the powers waiting for it are applied, right to
    // left, and the result is multiplied into the term.
    bool finishOperand(std::vector<PendingPower> &powers)
    {
        // A percentage in an exponent makes no percentage of the power.
        const bool percentage = operandIsPercentage && powers.size() == powerBase;
        operandIsPercentage = false;
        if (negate)
            evaluator::negate(operand);
        negate = false;
        while (powers.size() > powerBase) {
            PendingPower &pending = powers.back();
            if (!accept(raise(pending.base, operand)))
                return false;
            if (pending.negate)
                evaluator::negate(pending.base);
            operand = pending.base;
            powers.pop_back();
        }
        return takeFactor(operand, percentage);
    }
};

bool isSign(TokenKind kind)
{
    return kind == TokenKind::plus || kind == TokenKind::minus;
}

bool isPostfix(TokenKind kind)
{
    return kind == TokenKind::square || kind == TokenKind::cube || kind == TokenKind::percent ||
           kind == TokenKind::factorial;
}

// ² ³ % ! on the operand just read.
bool applyPostfix(TokenKind kind, Level &level)
{
    const bool afterPercentage = level.operandIsPercentage;
    level.operandIsPercentage = kind == TokenKind::percent;
    switch (kind) {
    case TokenKind::square:
        return level.accept(raise(level.operand, 2));
    case TokenKind::cube:
        return level.accept(raise(level.operand, 3));
    case TokenKind::percent:
        return !afterPercentage && level.accept(percent(level.operand)); // "%%" is an error
    case TokenKind::factorial:
        return level.accept(factorial(level.operand));
    default:
        return false;
    }
}

// The grammar as a state machine over the tokens: one function for each thing the parser can
// expect next. Each reads the current token and either takes it (moving on to the next) or
// leaves it for the state it switches to.
class Parser
{
public:
    Parser(QStringView text, mpfr_prec_t precision) : m_tokens(text), m_precision(precision)
    {
        m_token = m_tokens.next();
    }

    std::optional<Number> run();
    // After run() failed: why the operation that failed did, or none for a syntax error.
    Refusal refusal() const { return m_levels.back().refusal; }

private:
    enum class Expect
    {
        operand,        // a number, pi, "(", a function or a sign
        argument,       // after a function name: "(", a sign or a number
        argumentNumber, // after a function name and a sign: a sign or a number
        operatorOrEnd,  // after an operand: an operator, a postfix, ")", implied "*" or the end
        finished,
    };

    bool readOperand();
    bool readArgument();
    bool readAfterOperand();
    bool readOperator();
    bool closeLevel();
    bool openLevel(Function applied);
    bool takeNumber(bool negative);
    void take() { m_token = m_tokens.next(); }
    Level &level() { return m_levels.back(); }

    Tokens m_tokens;
    mpfr_prec_t m_precision; // that of the numbers read
    Token m_token;
    std::vector<Level> m_levels = std::vector<Level>(1);
    std::vector<PendingPower> m_powers;
    Expect m_expect = Expect::operand;
    Function m_function = Function::none; // the function whose argument is being read
    bool m_negateArgument = false;
    bool m_afterParenthesis = false; // the operand just read ended with ")" or is π
};

std::optional<Number> Parser::run()
{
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
            return m_levels.front().sum;
        }
        if (!ok)
            return std::nullopt;
    }
}

bool Parser::openLevel(Function applied)
{
    if (m_levels.size() > static_cast<std::size_t>(maxNesting))
        return false;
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
    if (!level().accept(fromDecimal(level().operand, m_token.number, m_precision)))
        return false;
    if (negative)
        negate(level().operand);
    if (m_function != Function::none && !level().accept(apply(m_function, level().operand)))
        return false;
    m_function = Function::none;
    m_expect = Expect::operatorOrEnd;
    m_afterParenthesis = false;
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
        setPi(level().operand, m_precision);
        m_expect = Expect::operatorOrEnd;
        m_afterParenthesis = true;
        take();
        return true;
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

// After an operand: a postfix on it, ^ making it a base that waits for its exponent, or, the
// operand complete, what joins it to the next.
bool Parser::readAfterOperand()
{
    if (isPostfix(m_token.kind)) {
        if (!applyPostfix(m_token.kind, level()))
            return false;
        m_afterParenthesis = false;
        take();
        return true;
    }
    if (m_token.kind == TokenKind::power) {
        m_powers.push_back({level().operand, level().negate});
        level().negate = false;
        level().operandIsPercentage = false;
        m_expect = Expect::operand;
        take();
        return true;
    }
    return level().finishOperand(m_powers) && readOperator();
}

bool Parser::readOperator()
{
    switch (m_token.kind) {
    case TokenKind::plus:
    case TokenKind::minus:
        if (!level().finishTerm())
            return false;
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
        level().mulOperator = TokenKind::times;
        m_expect = Expect::operand;
        return true;
    case TokenKind::end:
        m_expect = Expect::finished;
        return m_levels.size() == 1 && level().finishTerm();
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
    if (m_levels.size() == 1 || !level().finishTerm() ||
        !level().accept(apply(level().function, level().sum)))
        return false;
    m_levels[m_levels.size() - 2].operand = level().sum;
    m_levels.pop_back();
    level().operandIsPercentage = false;
    m_afterParenthesis = true;
    take();
    return true;
}

// Runs evaluate(value) at each precision in turn until it gives an answer: an undecided step or
// result is tried again finer.
template <typename Write> QString atFinestNeeded(QStringView expression, Write write)
{
    for (int level = 0; level < precisionLevels; ++level) {
        Parser parser(expression, precisionBits(level));
        const std::optional<Number> value = parser.run();
        if (!value) {
            if (parser.refusal() == Refusal::undecided)
                continue;
            return {};
        }
        if (std::optional<QString> text = write(*value))
            return *text;
    }
    return {};
}

} // namespace

std::optional<Number> evaluateNumber(QStringView expression)
{
    for (int level = 0; level < precisionLevels; ++level) {
        Parser parser(expression, precisionBits(level));
        std::optional<Number> value = parser.run();
        if (value || parser.refusal() != Refusal::undecided)
            return value;
    }
    return std::nullopt;
}

QString evaluate(QStringView expression)
{
    return atFinestNeeded(expression, [](const Number &value) { return toText(value); });
}

QString evaluateRounded(QStringView expression, int places)
{
    return atFinestNeeded(expression,
                          [places](const Number &value) { return toRoundedText(value, places); });
}

} // namespace evaluator
