// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include "tokens.h"

#include <vector>

namespace evaluator {

namespace {

bool apply(Function function, Number &x)
{
    switch (function) {
    case Function::none:
        return true;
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
    return false;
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

    bool takeFactor(const Number &value, bool percentage)
    {
        const TokenKind op = mulOperator;
        mulOperator = TokenKind::end;
        termIsPercentage = percentage && op == TokenKind::end;
        if (op == TokenKind::times)
            return multiply(term, value);
        if (op == TokenKind::divide)
            return divide(term, value);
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
        if (termIsPercentage && !multiply(term, sum))
            return false;
        return addOperator == TokenKind::plus ? add(sum, term) : subtract(sum, term);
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
            if (!raise(pending.base, operand))
                return false;
            if (pending.negate)
                evaluator::negate(pending.base);
            operand = pending.base;
            powers.pop_back();
        }
        return takeFactor(operand, percentage);
    }
};

// What the parser expects next.
enum class Expect
{
    operand,        // a number, pi, "(", a function or a sign
    argument,       // after a function name: "(", a sign or a number
    argumentNumber, // after a function name and a sign: a sign or a number
    operatorOrEnd,  // after an operand: an operator, a postfix, ")", implied "*" or the end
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
        return raise(level.operand, 2);
    case TokenKind::cube:
        return raise(level.operand, 3);
    case TokenKind::percent:
        return !afterPercentage && percent(level.operand); // "%%" is an error
    case TokenKind::factorial:
        return factorial(level.operand);
    default:
        return false;
    }
}

} // namespace

std::optional<Number> evaluateNumber(QStringView expression)
{
    Tokens tokens(expression);
    std::vector<Level> levels(1);
    std::vector<PendingPower> powers;
    Expect expect = Expect::operand;
    Function function = Function::none; // the function whose argument is being read
    bool negateArgument = false;
    bool afterParenthesis = false; // the operand just read ended with ")"

    const auto openLevel = [&](Function applied) {
        if (levels.size() > static_cast<std::size_t>(maxNesting))
            return false;
        levels.emplace_back();
        levels.back().function = applied;
        levels.back().powerBase = powers.size();
        expect = Expect::operand;
        return true;
    };

    Token token = tokens.next();
    for (;;) {
        Level &level = levels.back();
        switch (expect) {
        case Expect::operand:
            if (isSign(token.kind)) {
                if (token.kind == TokenKind::minus)
                    level.negate = !level.negate;
            } else if (token.kind == TokenKind::open) {
                if (!openLevel(Function::none))
                    return std::nullopt;
            } else if (token.kind == TokenKind::number) {
                if (!fromDecimal(level.operand, token.number))
                    return std::nullopt;
                expect = Expect::operatorOrEnd;
                afterParenthesis = false;
            } else if (token.kind == TokenKind::pi) {
                // Like a number in parentheses: a number may follow it, as a factor.
                setPi(level.operand);
                expect = Expect::operatorOrEnd;
                afterParenthesis = true;
            } else if (token.kind == TokenKind::function) {
                function = token.function;
                negateArgument = false;
                expect = Expect::argument;
            } else {
                return std::nullopt;
            }
            token = tokens.next();
            break;

        case Expect::argument:
        case Expect::argumentNumber:
            if (token.kind == TokenKind::open && expect == Expect::argument) {
                if (!openLevel(function))
                    return std::nullopt;
            } else if (isSign(token.kind)) {
                if (token.kind == TokenKind::minus)
                    negateArgument = !negateArgument;
                expect = Expect::argumentNumber;
            } else if (token.kind == TokenKind::number) {
                if (!fromDecimal(level.operand, token.number))
                    return std::nullopt;
                if (negateArgument)
                    negate(level.operand);
                if (!apply(function, level.operand))
                    return std::nullopt;
                expect = Expect::operatorOrEnd;
                afterParenthesis = false;
            } else {
                return std::nullopt;
            }
            token = tokens.next();
            break;

        case Expect::operatorOrEnd:
            if (isPostfix(token.kind)) {
                if (!applyPostfix(token.kind, level))
                    return std::nullopt;
                afterParenthesis = false;
                token = tokens.next();
                break;
            }
            if (token.kind == TokenKind::power) {
                powers.push_back({level.operand, level.negate});
                level.negate = false;
                level.operandIsPercentage = false;
                expect = Expect::operand;
                token = tokens.next();
                break;
            }
            if (!level.finishOperand(powers))
                return std::nullopt;
            switch (token.kind) {
            case TokenKind::plus:
            case TokenKind::minus:
                if (!level.finishTerm())
                    return std::nullopt;
                level.addOperator = token.kind;
                expect = Expect::operand;
                token = tokens.next();
                break;
            case TokenKind::times:
            case TokenKind::divide:
                level.mulOperator = token.kind;
                expect = Expect::operand;
                token = tokens.next();
                break;
            case TokenKind::close: {
                if (levels.size() == 1 || !level.finishTerm() || !apply(level.function, level.sum))
                    return std::nullopt;
                levels[levels.size() - 2].operand = level.sum;
                levels.pop_back();
                levels.back().operandIsPercentage = false;
                afterParenthesis = true;
                token = tokens.next();
                break;
            }
            case TokenKind::open:
            case TokenKind::function:
            case TokenKind::pi:
                // Implied multiplication: the token starts the next factor.
                level.mulOperator = TokenKind::times;
                expect = Expect::operand;
                break;
            case TokenKind::number:
                if (!afterParenthesis)
                    return std::nullopt;
                level.mulOperator = TokenKind::times;
                expect = Expect::operand;
                break;
            case TokenKind::end:
                if (levels.size() != 1 || !level.finishTerm())
                    return std::nullopt;
                return level.sum;
            default:
                return std::nullopt;
            }
            break;
        }
    }
}

QString evaluate(QStringView expression)
{
    const auto value = evaluateNumber(expression);
    return value ? toText(*value) : QString();
}

QString evaluateRounded(QStringView expression, int places)
{
    const QString result = evaluate(expression);
    return result.isEmpty() ? QString() : numbertext::roundedResultText(result, places);
}

} // namespace evaluator
