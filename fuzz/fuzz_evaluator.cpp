// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any text handed to the evaluator: it never crashes, agrees with a plain recursive-descent
// evaluator of the same language, and a result it gives reads back to the same number.

#include "evaluator.h"
#include "fuzzsupport.h"
#include "numbertext.h"

#include <bit>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

// The language written down as a grammar, evaluated the obvious way:
//   expression = term { ("+" | "-") term }
//   term       = unary { ("*" | "/") unary | factor }     factor only where implied, see below
//   unary      = { "+" | "-" } power
//   power      = postfix { "^" { "+" | "-" } postfix }     right to left, each sign on its power
//   postfix    = primary { "²" | "³" }
//   primary    = number | "(" expression ")" | function "(" expression ")"
//              | function { "+" | "-" } number
//   function   = "sqrt" | "sin" | "cos" | "tan" | "cot" (any letter case) | "√"
// where the implied factor is a power that starts with "(", a function name or "√", or with a
// number right after a ")". Blanks (space, tab, full-width space) between tokens; full-width
// forms of the digits and of + - * / ( ) . ^, × ÷ and − read as their ASCII counterparts. Every
// intermediate value must be finite, a divisor must not be zero, and parentheses nest at most
// evaluator::maxNesting deep. The functions' values come from the evaluator's own functions:
// this reference checks the reading of the language, not the arithmetic of a sine.
class Reference
{
public:
    explicit Reference(QStringView text) : m_text(text) {}

    std::optional<double> evaluate()
    {
        const auto value = expression(0);
        skipBlanks();
        if (!value || m_pos != m_text.size())
            return std::nullopt;
        return value;
    }

private:
    // The character at `at` as the language reads it: a full-width form as its ASCII
    // counterpart (only those of the language), × ÷ − as * / -, anything else as it is.
    char16_t at(qsizetype at) const
    {
        const QChar c = m_text[at];
        if (c.decompositionTag() == QChar::Wide) {
            const QString plain = c.decomposition();
            if (plain.size() == 1 && QStringView(u"0123456789+-*/().^ ").contains(plain[0]))
                return plain[0].unicode();
            return c.unicode();
        }
        switch (c.unicode()) {
        case u'×':
            return u'*';
        case u'÷':
            return u'/';
        case u'−':
            return u'-';
        default:
            return c.unicode();
        }
    }

    char16_t peek()
    {
        skipBlanks();
        return m_pos < m_text.size() ? at(m_pos) : u'\0';
    }

    void skipBlanks()
    {
        while (m_pos < m_text.size() && (at(m_pos) == u' ' || at(m_pos) == u'\t'))
            ++m_pos;
    }

    bool next(char16_t c)
    {
        if (peek() != c)
            return false;
        ++m_pos;
        m_afterParenthesis = c == u')';
        return true;
    }

    static bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }
    static bool isLetter(char16_t c)
    {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    }

    std::optional<double> expression(int depth)
    {
        auto value = term(depth);
        while (value) {
            if (next(u'+')) {
                const auto right = term(depth);
                if (!right)
                    return std::nullopt;
                *value += *right;
            } else if (next(u'-')) {
                const auto right = term(depth);
                if (!right)
                    return std::nullopt;
                *value -= *right;
            } else {
                break;
            }
            if (!std::isfinite(*value))
                return std::nullopt;
        }
        return value;
    }

    std::optional<double> term(int depth)
    {
        auto value = unary(depth);
        while (value) {
            const char16_t c = peek();
            if (next(u'*')) {
                const auto right = unary(depth);
                if (!right)
                    return std::nullopt;
                *value *= *right;
            } else if (next(u'/')) {
                const auto right = unary(depth);
                if (!right || *right == 0)
                    return std::nullopt;
                *value /= *right;
            } else if (c == u'(' || c == u'√' || isLetter(c) ||
                       (m_afterParenthesis && (isDigit(c) || c == u'.'))) {
                const auto right = power(depth);
                if (!right)
                    return std::nullopt;
                *value *= *right;
            } else {
                break;
            }
            if (!std::isfinite(*value))
                return std::nullopt;
        }
        return value;
    }

    // Signs before what follows: true when they make it negative.
    bool signs()
    {
        bool negative = false;
        for (;;) {
            if (next(u'-'))
                negative = !negative;
            else if (!next(u'+'))
                return negative;
        }
    }

    std::optional<double> unary(int depth)
    {
        const bool negative = signs();
        const auto value = power(depth, negative);
        return value;
    }

    std::optional<double> power(int depth, bool negative = false)
    {
        std::vector<std::pair<bool, double>> bases;
        for (;;) {
            const auto base = postfix(depth);
            if (!base)
                return std::nullopt;
            bases.emplace_back(negative, *base);
            if (!next(u'^'))
                break;
            negative = signs();
        }
        double value = bases.back().first ? -bases.back().second : bases.back().second;
        for (auto it = bases.rbegin() + 1; it != bases.rend(); ++it) {
            const auto raised = evaluator::power(it->second, value);
            if (!raised)
                return std::nullopt;
            value = it->first ? -*raised : *raised;
        }
        return value;
    }

    std::optional<double> postfix(int depth)
    {
        auto value = primary(depth);
        while (value) {
            double exponent;
            if (peek() == u'²')
                exponent = 2;
            else if (peek() == u'³')
                exponent = 3;
            else
                break;
            ++m_pos;
            m_afterParenthesis = false;
            value = evaluator::power(*value, exponent);
        }
        return value;
    }

    std::optional<double> primary(int depth)
    {
        const char16_t c = peek();
        if (c == u'√' || isLetter(c)) {
            std::optional<double> (*function)(double) = nullptr;
            if (c == u'√') {
                ++m_pos;
                function = evaluator::squareRoot;
            } else {
                const qsizetype start = m_pos;
                while (m_pos < m_text.size() && isLetter(at(m_pos)))
                    ++m_pos;
                const QStringView name = m_text.sliced(start, m_pos - start);
                const std::pair<QStringView, std::optional<double> (*)(double)> names[] = {
                    {u"sqrt", evaluator::squareRoot},
                    {u"sin", evaluator::sinDegrees},
                    {u"cos", evaluator::cosDegrees},
                    {u"tan", evaluator::tanDegrees},
                    {u"cot", evaluator::cotDegrees}};
                for (const auto &[known, f] : names) {
                    if (name.compare(known, Qt::CaseInsensitive) == 0)
                        function = f;
                }
                if (!function)
                    return std::nullopt;
            }
            if (peek() == u'(') {
                const auto value = group(depth);
                return value ? function(*value) : std::nullopt;
            }
            const bool negative = signs();
            const auto value = number();
            if (!value)
                return std::nullopt;
            return function(negative ? -*value : *value);
        }
        if (c == u'(')
            return group(depth);
        return number();
    }

    std::optional<double> group(int depth)
    {
        if (!next(u'(') || depth + 1 > evaluator::maxNesting)
            return std::nullopt;
        const auto value = expression(depth + 1);
        if (!value || !next(u')'))
            return std::nullopt;
        return value;
    }

    std::optional<double> number()
    {
        // Only these characters can belong to a number.
        skipBlanks();
        std::string ascii;
        for (qsizetype i = m_pos; i < m_text.size(); ++i) {
            const char16_t c = at(i);
            if (!(isDigit(c) || c == u'.' || c == u'e' || c == u'E' || c == u'+' || c == u'-'))
                break;
            ascii.push_back(static_cast<char>(c));
        }
        if (ascii.empty() || !(isDigit(static_cast<char16_t>(ascii[0])) || ascii[0] == '.'))
            return std::nullopt;
        const auto number = numbertext::readLeadingNumber(ascii);
        if (number.length == 0 || !std::isfinite(number.value))
            return std::nullopt;
        m_pos += static_cast<qsizetype>(number.length);
        m_afterParenthesis = false;
        return number.value;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_afterParenthesis = false; // the last token read was ")"
};

QByteArray describe(QStringView text, std::optional<double> value)
{
    QByteArray out = "text (UTF-16 hex): " + text.toString().toUtf8().toHex(' ') + "\nvalue: ";
    out += value ? QByteArray::number(*value, 'g', 17) : QByteArray("(none)");
    return out;
}

void check(QStringView text)
{
    const std::optional<double> value = evaluator::evaluateValue(text);
    const QString result = evaluator::evaluate(text);
    FUZZ_CHECK(value.has_value() != result.isEmpty(), describe(text, value));

    const std::optional<double> expected = Reference(text).evaluate();
    FUZZ_CHECK(expected.has_value() == value.has_value(), describe(text, value));
    if (!value)
        return;
    FUZZ_CHECK(std::isfinite(*value), describe(text, value));
    // Bit for bit, so that a stray sign of zero shows too.
    FUZZ_CHECK(std::bit_cast<quint64>(*expected) == std::bit_cast<quint64>(*value),
               describe(text, value) + "\nreference: " + QByteArray::number(*expected, 'g', 17));

    // The result text reads back to the same number (zero without its sign) and is itself an
    // expression with that value.
    FUZZ_CHECK(numbertext::textToNumber(result) == *value,
               describe(text, value) + "\nresult: " + result.toUtf8());
    FUZZ_CHECK(*value != 0 || result == u"0",
               describe(text, value) + "\nresult: " + result.toUtf8());
    FUZZ_CHECK(evaluator::evaluate(result) == result,
               describe(text, value) + "\nresult: " + result.toUtf8());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(fuzzsupport::utf8Text(data, size));
    check(fuzzsupport::utf16Text(data, size));
    return 0;
}
