#include "evaluator.h"

#include "numbertext.h"

#include <cmath>
#include <string>
#include <string_view>
#include <vector>

namespace evaluator {

namespace {

// One level of parentheses (or the whole expression): the sum of the finished terms, the term
// being multiplied out, and the operators and unary sign waiting for the next operand.
// Keeping these levels on a heap stack instead of the call stack lets any input, however deeply
// nested or however many signs it repeats, be read in one pass without recursion.
struct Level
{
    double sum = 0;
    double term = 0;
    bool hasSum = false;
    char addOperator = '+';
    char mulOperator = 0;
    bool negate = false;

    bool takeOperand(double value)
    {
        if (negate)
            value = -value;
        negate = false;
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
};

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

} // namespace

std::optional<double> evaluateValue(QStringView expression)
{
    // Every character of the language is ASCII; anything else rejects the expression at once.
    std::string text(static_cast<std::size_t>(expression.size()), '\0');
    for (qsizetype i = 0; i < expression.size(); ++i) {
        const char16_t u = expression[i].unicode();
        if (u >= 0x80)
            return std::nullopt;
        text[static_cast<std::size_t>(i)] = static_cast<char>(u);
    }

    std::vector<Level> levels(1);
    bool expectOperand = true;
    std::size_t i = 0;
    while (i < text.size()) {
        const char c = text[i];
        Level &level = levels.back();
        if (c == ' ' || c == '\t') {
            ++i;
        } else if (expectOperand) {
            if (c == '+' || c == '-') {
                if (c == '-')
                    level.negate = !level.negate;
                ++i;
            } else if (c == '(') {
                if (levels.size() > static_cast<std::size_t>(maxNesting))
                    return std::nullopt;
                levels.emplace_back();
                ++i;
            } else if (isDigit(c) || c == '.') {
                const auto number = numbertext::readLeadingNumber(std::string_view(text).substr(i));
                if (number.length == 0 || !std::isfinite(number.value) ||
                    !level.takeOperand(number.value))
                    return std::nullopt;
                i += number.length;
                expectOperand = false;
            } else {
                return std::nullopt;
            }
        } else {
            if (c == '+' || c == '-') {
                if (!level.finishTerm())
                    return std::nullopt;
                level.addOperator = c;
                expectOperand = true;
            } else if (c == '*' || c == '/') {
                level.mulOperator = c;
                expectOperand = true;
            } else if (c == ')') {
                if (levels.size() == 1 || !level.finishTerm())
                    return std::nullopt;
                const double value = level.sum;
                levels.pop_back();
                if (!levels.back().takeOperand(value))
                    return std::nullopt;
            } else {
                return std::nullopt;
            }
            ++i;
        }
    }
    if (expectOperand || levels.size() != 1 || !levels.back().finishTerm())
        return std::nullopt;
    return levels.back().sum;
}

QString evaluate(QStringView expression)
{
    const auto value = evaluateValue(expression);
    return value ? numbertext::numberToText(*value) : QString();
}

} // namespace evaluator
