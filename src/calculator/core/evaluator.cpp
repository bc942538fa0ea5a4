// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include "numbertext.h"

#include <cmath>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace evaluator {

namespace {

// The symbols without an ASCII counterpart get a byte of their own in the text the parser
// reads; no typed character can become one of these.
constexpr char rootSign = static_cast<char>(0x80);   // √
constexpr char squareSign = static_cast<char>(0x81); // ²
constexpr char cubeSign = static_cast<char>(0x82);   // ³

// The character the parser reads for one typed character, or 0 for one outside the language.
char parserChar(char16_t u)
{
    if (u < 0x80)
        return static_cast<char>(u);
    if (u >= u'０' && u <= u'９')
        return static_cast<char>('0' + (u - u'０'));
    switch (u) {
    case u'＋':
        return '+';
    case u'－':
    case u'−': // the minus sign
        return '-';
    case u'＊':
    case u'×':
        return '*';
    case u'／':
    case u'÷':
        return '/';
    case u'（':
        return '(';
    case u'）':
        return ')';
    case u'．':
        return '.';
    case u'＾':
        return '^';
    case u'\u3000': // the full-width space
        return ' ';
    case u'√':
        return rootSign;
    case u'²':
        return squareSign;
    case u'³':
        return cubeSign;
    default:
        return 0;
    }
}

enum class Function
{
    none,
    squareRoot,
    sin,
    cos,
    tan,
    cot
};

std::optional<double> apply(Function function, double x)
{
    switch (function) {
    case Function::none:
        return x;
    case Function::squareRoot:
        return squareRoot(x);
    case Function::sin:
        return sinDegrees(x);
    case Function::cos:
        return cosDegrees(x);
    case Function::tan:
        return tanDegrees(x);
    case Function::cot:
        return cotDegrees(x);
    }
    return std::nullopt;
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// A function name, in any letter case; Function::none for an unknown one.
Function functionNamed(std::string_view name)
{
    if (name.size() > 4)
        return Function::none;
    char buffer[4];
    for (std::size_t i = 0; i < name.size(); ++i)
        buffer[i] =
            (name[i] >= 'A' && name[i] <= 'Z') ? static_cast<char>(name[i] - 'A' + 'a') : name[i];
    const std::string_view lower(buffer, name.size());
    if (lower == "sqrt")
        return Function::squareRoot;
    if (lower == "sin")
        return Function::sin;
    if (lower == "cos")
        return Function::cos;
    if (lower == "tan")
        return Function::tan;
    if (lower == "cot")
        return Function::cot;
    return Function::none;
}

// A base waiting for its exponent: in 2^-3^2 both 2 and 3 wait until 2 is read, the sign before
// each applying to its power as a whole.
struct PendingPower
{
    double base;
    bool negate;
};

// One level of parentheses (or the whole expression): the sum of the finished terms, the term
// being multiplied out, and the operand being read with the signs before it. Keeping these
// levels (and the bases waiting for an exponent) on heap stacks instead of the call stack lets
// any input, however deeply nested or however many signs or powers it repeats, be read in one
// pass without recursion.
struct Level
{
    double sum = 0;
    double term = 0;
    double operand = 0;
    bool hasSum = false;
    char addOperator = '+';
    char mulOperator = 0;
    bool negate = false;
    Function function = Function::none; // applied to the level's value when it closes
    std::size_t powerBase = 0;          // the first pending power that belongs to this level

    bool takeFactor(double value)
    {
        if (mulOperator == '*') {
            term *= value;
        } else if (mulOperator == '/') {
            if (value == 0)
                return false;
            term /= value;
        } else {
            term = value;
        }
        mulOperator = 0;
        return std::isfinite(term);
    }

    bool finishTerm()
    {
        if (!hasSum)
            sum = term;
        else if (addOperator == '+')
            sum += term;
        else
            sum -= term;
        hasSum = true;
        return std::isfinite(sum);
    }

    // The operand is complete: its sign and the powers waiting for it are applied, right to
    // left, and the result is multiplied into the term.
    bool finishOperand(std::vector<PendingPower> &powers)
    {
        double value = negate ? -operand : operand;
        negate = false;
        while (powers.size() > powerBase) {
            const PendingPower pending = powers.back();
            powers.pop_back();
            const auto raised = power(pending.base, value);
            if (!raised)
                return false;
            value = pending.negate ? -*raised : *raised;
        }
        return takeFactor(value);
    }
};

// What the parser expects next.
enum class Expect
{
    operand,        // a number, "(", a function or a sign
    argument,       // after a function name: "(", a sign or a number
    argumentNumber, // after a function name and a sign: a sign or a number
    operatorOrEnd,  // after an operand: an operator, a square or cube, ")", implied "*" or the end
};

// The sine and cosine of t degrees for 0 <= t < 90, exact at 0, 30 and 60. The angle goes to
// the library as the smaller of t and 90 - t, which is exact for t >= 45, so a value close to
// 90° loses nothing to the rounding of π.
constexpr double radiansPerDegree = std::numbers::pi / 180;

double sinFirstQuadrant(double t)
{
    if (t == 0)
        return 0;
    if (t == 30)
        return 0.5;
    return t <= 45 ? std::sin(t * radiansPerDegree) : std::cos((90 - t) * radiansPerDegree);
}

double cosFirstQuadrant(double t)
{
    if (t == 0)
        return 1;
    if (t == 60)
        return 0.5;
    return t < 45 ? std::cos(t * radiansPerDegree) : std::sin((90 - t) * radiansPerDegree);
}

// The tangent of t degrees for 0 <= t < 90, exact at 0 and 45.
double tanFirstQuadrant(double t)
{
    if (t == 0)
        return 0;
    if (t == 45)
        return 1;
    return t < 45 ? std::tan(t * radiansPerDegree) : 1 / std::tan((90 - t) * radiansPerDegree);
}

// |x| reduced to [0, 360) and split into a quadrant and an angle in [0, 90); fmod and the
// subtractions are exact, so a multiple of 90° in any spelling lands on an angle of exactly 0.
struct Quadrant
{
    int quadrant;
    double angle;
};

Quadrant reduce(double x)
{
    const double r = std::fmod(std::fabs(x), 360);
    const int quadrant = r >= 270 ? 3 : r >= 180 ? 2 : r >= 90 ? 1 : 0;
    return {quadrant, r - 90 * quadrant};
}

std::optional<double> finite(double value)
{
    if (!std::isfinite(value))
        return std::nullopt;
    return value + 0.0; // an exact zero is written without a sign
}

} // namespace

std::optional<double> power(double base, double exponent)
{
    return finite(std::pow(base, exponent));
}

std::optional<double> squareRoot(double x)
{
    if (x < 0)
        return std::nullopt;
    return finite(std::sqrt(x));
}

std::optional<double> sinDegrees(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const auto [quadrant, t] = reduce(x);
    const double values[] = {sinFirstQuadrant(t), cosFirstQuadrant(t), -sinFirstQuadrant(t),
                             -cosFirstQuadrant(t)};
    const double value = values[quadrant];
    return finite(x < 0 ? -value : value);
}

std::optional<double> cosDegrees(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    const auto [quadrant, t] = reduce(x);
    const double values[] = {cosFirstQuadrant(t), -sinFirstQuadrant(t), -cosFirstQuadrant(t),
                             sinFirstQuadrant(t)};
    return finite(values[quadrant]);
}

std::optional<double> tanDegrees(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    // The period is 180°; beyond 90° the tangent is that of the supplement, negated (180 - r is
    // exact there).
    double r = std::fmod(std::fabs(x), 180);
    if (r == 90)
        return std::nullopt;
    bool negative = x < 0;
    if (r > 90) {
        r = 180 - r;
        negative = !negative;
    }
    const double value = tanFirstQuadrant(r);
    return finite(negative ? -value : value);
}

std::optional<double> cotDegrees(double x)
{
    if (!std::isfinite(x))
        return std::nullopt;
    double r = std::fmod(std::fabs(x), 180);
    if (r == 0)
        return std::nullopt;
    bool negative = x < 0;
    if (r > 90) {
        r = 180 - r;
        negative = !negative;
    }
    // cot r = tan(90 - r), exact for r >= 45; below that 1 / tan r.
    const double value = r >= 45 ? tanFirstQuadrant(90 - r) : 1 / tanFirstQuadrant(r);
    return finite(negative ? -value : value);
}

std::optional<double> evaluateValue(QStringView expression)
{
    std::string text(static_cast<std::size_t>(expression.size()), '\0');
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const char c = parserChar(expression[i].unicode());
        if (c == 0)
            return std::nullopt;
        text[static_cast<std::size_t>(i)] = c;
    }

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
    // A number at text[i]: its value, and i moved past it.
    const auto readNumber = [&](std::size_t &i) -> std::optional<double> {
        const auto number = numbertext::readLeadingNumber(std::string_view(text).substr(i));
        if (number.length == 0 || !std::isfinite(number.value))
            return std::nullopt;
        i += number.length;
        return number.value;
    };

    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        if (isBlank(c)) {
            ++i;
            continue;
        }
        Level &level = levels.back();
        switch (expect) {
        case Expect::operand:
            if (c == '+' || c == '-') {
                if (c == '-')
                    level.negate = !level.negate;
                ++i;
            } else if (c == '(') {
                if (!openLevel(Function::none))
                    return std::nullopt;
                ++i;
            } else if (isDigit(c) || c == '.') {
                const auto number = readNumber(i);
                if (!number)
                    return std::nullopt;
                level.operand = *number;
                expect = Expect::operatorOrEnd;
                afterParenthesis = false;
            } else if (c == rootSign) {
                function = Function::squareRoot;
                negateArgument = false;
                expect = Expect::argument;
                ++i;
            } else if (isLetter(c)) {
                const std::size_t start = i;
                while (i < text.size() && isLetter(text[i]))
                    ++i;
                function = functionNamed(std::string_view(text).substr(start, i - start));
                if (function == Function::none)
                    return std::nullopt;
                negateArgument = false;
                expect = Expect::argument;
            } else {
                return std::nullopt;
            }
            break;

        case Expect::argument:
        case Expect::argumentNumber:
            if (c == '(' && expect == Expect::argument) {
                if (!openLevel(function))
                    return std::nullopt;
                ++i;
            } else if (c == '+' || c == '-') {
                if (c == '-')
                    negateArgument = !negateArgument;
                expect = Expect::argumentNumber;
                ++i;
            } else if (isDigit(c) || c == '.') {
                const auto number = readNumber(i);
                if (!number)
                    return std::nullopt;
                const auto value = apply(function, negateArgument ? -*number : *number);
                if (!value)
                    return std::nullopt;
                level.operand = *value;
                expect = Expect::operatorOrEnd;
                afterParenthesis = false;
            } else {
                return std::nullopt;
            }
            break;

        case Expect::operatorOrEnd:
            if (c == squareSign || c == cubeSign) {
                const auto value = power(level.operand, c == squareSign ? 2 : 3);
                if (!value)
                    return std::nullopt;
                level.operand = *value;
                afterParenthesis = false;
                ++i;
                break;
            }
            if (c == '^') {
                powers.push_back({level.operand, level.negate});
                level.negate = false;
                expect = Expect::operand;
                ++i;
                break;
            }
            if (!level.finishOperand(powers))
                return std::nullopt;
            if (c == '+' || c == '-') {
                if (!level.finishTerm())
                    return std::nullopt;
                level.addOperator = c;
                expect = Expect::operand;
                ++i;
            } else if (c == '*' || c == '/') {
                level.mulOperator = c;
                expect = Expect::operand;
                ++i;
            } else if (c == ')') {
                if (levels.size() == 1 || !level.finishTerm())
                    return std::nullopt;
                const auto value = apply(level.function, level.sum);
                levels.pop_back();
                if (!value)
                    return std::nullopt;
                levels.back().operand = *value;
                afterParenthesis = true;
                ++i;
            } else if (c == '(' || c == rootSign || isLetter(c) ||
                       (afterParenthesis && (isDigit(c) || c == '.'))) {
                // Implied multiplication: the character starts the next factor.
                level.mulOperator = '*';
                expect = Expect::operand;
            } else {
                return std::nullopt;
            }
            break;
        }
    }
    if (expect != Expect::operatorOrEnd || levels.size() != 1 ||
        !levels.back().finishOperand(powers) || !levels.back().finishTerm())
        return std::nullopt;
    return levels.back().sum;
}

QString evaluate(QStringView expression)
{
    const auto value = evaluateValue(expression);
    return value ? numbertext::numberToText(*value) : QString();
}

} // namespace evaluator
