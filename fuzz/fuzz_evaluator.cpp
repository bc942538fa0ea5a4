// Any text handed to the evaluator: it never crashes, agrees with a plain recursive-descent
// evaluator of the same language, and a result it gives reads back to the same number.

#include "evaluator.h"
#include "fuzzsupport.h"
#include "numbertext.h"

#include <bit>
#include <cmath>
#include <optional>
#include <string_view>

namespace {

// The language written down as a grammar, evaluated the obvious way:
//   expression = term { ("+" | "-") term }
//   term       = factor { ("*" | "/") factor }
//   factor     = { "+" | "-" } ( number | "(" expression ")" )
// with blanks (space, tab) between tokens. Every intermediate value must be finite, a divisor
// must not be zero, and parentheses nest at most evaluator::maxNesting deep.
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
    void skipBlanks()
    {
        while (m_pos < m_text.size() && (m_text[m_pos] == u' ' || m_text[m_pos] == u'\t'))
            ++m_pos;
    }

    bool next(char16_t c)
    {
        skipBlanks();
        if (m_pos < m_text.size() && m_text[m_pos] == c) {
            ++m_pos;
            return true;
        }
        return false;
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
        auto value = factor(depth);
        while (value) {
            if (next(u'*')) {
                const auto right = factor(depth);
                if (!right)
                    return std::nullopt;
                *value *= *right;
            } else if (next(u'/')) {
                const auto right = factor(depth);
                if (!right || *right == 0)
                    return std::nullopt;
                *value /= *right;
            } else {
                break;
            }
            if (!std::isfinite(*value))
                return std::nullopt;
        }
        return value;
    }

    std::optional<double> factor(int depth)
    {
        bool negative = false;
        for (;;) {
            if (next(u'-'))
                negative = !negative;
            else if (!next(u'+'))
                break;
        }
        std::optional<double> value;
        if (next(u'(')) {
            if (depth + 1 > evaluator::maxNesting)
                return std::nullopt;
            value = expression(depth + 1);
            if (!value || !next(u')'))
                return std::nullopt;
        } else {
            value = number();
        }
        if (!value || !std::isfinite(*value))
            return std::nullopt;
        return negative ? -*value : *value;
    }

    std::optional<double> number()
    {
        // Only these characters can belong to a number.
        std::string ascii;
        for (qsizetype i = m_pos; i < m_text.size(); ++i) {
            const char16_t c = m_text[i].unicode();
            if (!((c >= u'0' && c <= u'9') || c == u'.' || c == u'e' || c == u'E' || c == u'+' ||
                  c == u'-'))
                break;
            ascii.push_back(static_cast<char>(c));
        }
        if (ascii.empty() || !((ascii[0] >= '0' && ascii[0] <= '9') || ascii[0] == '.'))
            return std::nullopt;
        const auto number = numbertext::readLeadingNumber(ascii);
        if (number.length == 0)
            return std::nullopt;
        m_pos += static_cast<qsizetype>(number.length);
        return number.value;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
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
