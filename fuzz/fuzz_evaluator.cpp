// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any text handed to the evaluator: it never crashes; it agrees with a plain recursive-descent
// evaluator of the same language on every bit of the value and on failure; where exact rational
// arithmetic can tell, it fails where that fails and otherwise shows the exact value's digits at
// every place count from 0 to 9; and a result it gives is itself an expression with that result.

#include "evaluator.h"
#include "exactvalue.h"
#include "fuzzsupport.h"
#include "number.h"
#include "numbertext.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using evaluator::Number;

// A value as the reference computes it: the evaluator's number, through the evaluator's own
// operations (number.h) in the order the grammar gives, or nothing once one of them fails; and
// beside it the exact outcome, unsure wherever a function takes part.
struct Value
{
    std::optional<Number> number;
    exact::Outcome exact;
};

// x = x op y on both sides.
template <typename Operation, typename ExactOperation>
void combine(Value &x, const Value &y, Operation operation, ExactOperation exactOperation)
{
    if (x.number && (!y.number || !operation(*x.number, *y.number)))
        x.number.reset();
    x.exact = exactOperation(x.exact, y.exact);
}

void negate(Value &x)
{
    if (x.number)
        evaluator::negate(*x.number);
    x.exact = exact::negate(x.exact);
}

// The square or cube of x.
void raise(Value &x, int exponent)
{
    if (x.number && !evaluator::raise(*x.number, exponent))
        x.number.reset();
    x.exact = exact::raise(x.exact, exact::number(std::to_string(exponent), {}));
}

// x%, a hundredth of x.
void percent(Value &x)
{
    if (x.number && !evaluator::percent(*x.number))
        x.number.reset();
    x.exact = exact::divide(x.exact, exact::number("100", {}));
}

// A function's value: the evaluator's function, and nothing exact unless it fails anyway.
void apply(bool (*function)(Number &), Value &x)
{
    if (x.number && !function(*x.number))
        x.number.reset();
    if (x.exact.kind != exact::Kind::fails)
        x.exact = {};
}

// What was read, with whether it is just a percentage: an operand whose last postfix is %, with
// no power and no other factor. Such a term after + or - is that share of the sum before it.
struct Read
{
    Value value;
    bool percentage = false;
};

// The language written down as a grammar, evaluated the obvious way:
//   expression = term { ("+" | "-") term }      a term that is just a percentage, after + or -,
//                                               is that share of the sum before it
//   term       = unary { ("*" | "/") unary | factor }     factor only where implied, see below
//   unary      = { "+" | "-" } power
//   power      = postfix { "^" { "+" | "-" } postfix }     right to left, each sign on its power
//   postfix    = primary { "²" | "³" | "%" | "!" }         no "%" right after "%"
//   primary    = number | pi | "(" expression ")" | function "(" expression ")"
//              | function { "+" | "-" } number
//   pi         = "π" | "pi" (any letter case)
//   function   = "sqrt" | "cbrt" | "abs" | "lg" | "log" | "ln" | "sin" | "cos" | "tan" | "cot"
//              | "arcsin" | "asin" | "arccos" | "acos" | "arctan" | "atan" (any letter case)
//              | "√" | "∛"
// where the implied factor is a power that starts with "(", a name, "√", "∛" or "π", or with a
// number right after a ")" or π. Blanks (space, tab, full-width space) between tokens;
// full-width forms of the digits and of + - * / ( ) . ^ % !, × ÷ and − read as their ASCII
// counterparts.
// Parentheses nest at most evaluator::maxNesting deep. The arithmetic is the evaluator's own,
// step by step, so the two must agree on every bit: this reference checks the reading of the
// language, and the exact outcome beside it checks the arithmetic.
class Reference
{
public:
    explicit Reference(QStringView text) : m_text(text) {}

    // Nothing when the text is not in the language.
    std::optional<Value> evaluate()
    {
        auto value = expression(0);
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
            if (plain.size() == 1 && QStringView(u"0123456789+-*/().^%! ").contains(plain[0]))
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

    std::optional<Value> expression(int depth)
    {
        auto first = term(depth);
        if (!first)
            return std::nullopt;
        Value value = std::move(first->value);
        for (;;) {
            const bool plus = next(u'+');
            if (!plus && !next(u'-'))
                break;
            auto right = term(depth);
            if (!right)
                return std::nullopt;
            if (right->percentage)
                combine(right->value, value, evaluator::multiply, exact::multiply);
            if (plus)
                combine(value, right->value, evaluator::add, exact::add);
            else
                combine(value, right->value, evaluator::subtract, exact::subtract);
        }
        return value;
    }

    std::optional<Read> term(int depth)
    {
        auto read = unary(depth);
        while (read) {
            Value &value = read->value;
            const char16_t c = peek();
            std::optional<Read> right;
            if (next(u'*')) {
                if (!(right = unary(depth)))
                    return std::nullopt;
                combine(value, right->value, evaluator::multiply, exact::multiply);
            } else if (next(u'/')) {
                if (!(right = unary(depth)))
                    return std::nullopt;
                combine(value, right->value, evaluator::divide, exact::divide);
            } else if (c == u'(' || c == u'√' || c == u'∛' || c == u'π' || isLetter(c) ||
                       (m_afterParenthesis && (isDigit(c) || c == u'.'))) {
                if (!(right = power(depth)))
                    return std::nullopt;
                combine(value, right->value, evaluator::multiply, exact::multiply);
            } else {
                break;
            }
            read->percentage = false;
        }
        return read;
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

    std::optional<Read> unary(int depth)
    {
        const bool negative = signs();
        return power(depth, negative);
    }

    std::optional<Read> power(int depth, bool negative = false)
    {
        std::vector<std::pair<bool, Value>> bases;
        bool percentage = false;
        for (;;) {
            auto base = postfix(depth);
            if (!base)
                return std::nullopt;
            percentage = base->percentage;
            bases.emplace_back(negative, std::move(base->value));
            if (!next(u'^'))
                break;
            negative = signs();
        }
        percentage = percentage && bases.size() == 1;
        Value value = std::move(bases.back().second);
        if (bases.back().first)
            negate(value);
        bases.pop_back();
        while (!bases.empty()) {
            auto &[negateBase, base] = bases.back();
            combine(
                base, value, [](Number &x, const Number &y) { return evaluator::raise(x, y); },
                exact::raise);
            if (negateBase)
                negate(base);
            value = std::move(base);
            bases.pop_back();
        }
        return Read{std::move(value), percentage};
    }

    std::optional<Read> postfix(int depth)
    {
        auto value = primary(depth);
        if (!value)
            return std::nullopt;
        bool percentage = false;
        for (;;) {
            const char16_t c = peek();
            if (c == u'²' || c == u'³') {
                raise(*value, c == u'²' ? 2 : 3);
            } else if (c == u'%') {
                if (percentage)
                    return std::nullopt;
                percent(*value);
            } else if (c == u'!') {
                apply(evaluator::factorial, *value);
            } else {
                break;
            }
            percentage = c == u'%';
            ++m_pos;
            m_afterParenthesis = false;
        }
        return Read{std::move(*value), percentage};
    }

    // π, as the evaluator holds it; a number may follow it as a factor.
    Value pi()
    {
        m_afterParenthesis = true;
        Value value;
        value.number.emplace();
        evaluator::setPi(*value.number);
        return value;
    }

    std::optional<Value> primary(int depth)
    {
        const char16_t c = peek();
        if (c == u'π') {
            ++m_pos;
            return pi();
        }
        if (c == u'√' || c == u'∛' || isLetter(c)) {
            bool (*function)(Number &) = nullptr;
            if (c == u'√' || c == u'∛') {
                ++m_pos;
                function = c == u'√' ? evaluator::squareRoot : evaluator::cubeRoot;
            } else {
                const qsizetype start = m_pos;
                while (m_pos < m_text.size() && isLetter(at(m_pos)))
                    ++m_pos;
                const QStringView name = m_text.sliced(start, m_pos - start);
                if (name.compare(u"pi", Qt::CaseInsensitive) == 0)
                    return pi();
                const std::pair<QStringView, bool (*)(Number &)> names[] = {
                    {u"sqrt", evaluator::squareRoot},      {u"cbrt", evaluator::cubeRoot},
                    {u"abs", evaluator::absolute},         {u"lg", evaluator::commonLog},
                    {u"log", evaluator::commonLog},        {u"ln", evaluator::naturalLog},
                    {u"sin", evaluator::sinDegrees},       {u"cos", evaluator::cosDegrees},
                    {u"tan", evaluator::tanDegrees},       {u"cot", evaluator::cotDegrees},
                    {u"arcsin", evaluator::arcsinDegrees}, {u"asin", evaluator::arcsinDegrees},
                    {u"arccos", evaluator::arccosDegrees}, {u"acos", evaluator::arccosDegrees},
                    {u"arctan", evaluator::arctanDegrees}, {u"atan", evaluator::arctanDegrees}};
                for (const auto &[known, f] : names) {
                    if (name.compare(known, Qt::CaseInsensitive) == 0)
                        function = f;
                }
                if (!function)
                    return std::nullopt;
            }
            if (peek() == u'(') {
                auto value = group(depth);
                if (value)
                    apply(function, *value);
                return value;
            }
            const bool negative = signs();
            auto value = number();
            if (!value)
                return std::nullopt;
            if (negative)
                negate(*value);
            apply(function, *value);
            return value;
        }
        if (c == u'(')
            return group(depth);
        return number();
    }

    std::optional<Value> group(int depth)
    {
        if (!next(u'(') || depth + 1 > evaluator::maxNesting)
            return std::nullopt;
        auto value = expression(depth + 1);
        if (!value || !next(u')'))
            return std::nullopt;
        return value;
    }

    std::optional<Value> number()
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
        const numbertext::DecimalParts parts = numbertext::scanLeadingNumber(ascii);
        if (parts.length == 0)
            return std::nullopt;
        m_pos += static_cast<qsizetype>(parts.length);
        m_afterParenthesis = false;
        Value value{Number(),
                    exact::number(parts.integerDigits, parts.fractionDigits, parts.exponent)};
        if (!evaluator::fromDecimal(*value.number, parts))
            value.number.reset();
        return value;
    }

    QStringView m_text;
    qsizetype m_pos = 0;
    bool m_afterParenthesis = false; // the last token read was ")" or π
};

QByteArray describe(QStringView text, const QString &result)
{
    return "text (UTF-16 hex): " + text.toString().toUtf8().toHex(' ') +
           "\ntext: " + text.toString().toUtf8() +
           "\nresult: " + (result.isEmpty() ? QByteArray("(fails)") : result.toUtf8());
}

void check(QStringView text)
{
    const std::optional<Number> value = evaluator::evaluateNumber(text);
    const QString result = evaluator::evaluate(text);
    FUZZ_CHECK(value.has_value() != result.isEmpty(), describe(text, result));

    const std::optional<Value> expected = Reference(text).evaluate();
    FUZZ_CHECK((expected && expected->number.has_value()) == value.has_value(),
               describe(text, result));
    if (value) {
        // Bit for bit, so that a stray sign of zero shows too.
        const Number &reference = *expected->number;
        FUZZ_CHECK(mpfr_equal_p(reference.get(), value->get()) &&
                       mpfr_signbit(reference.get()) == mpfr_signbit(value->get()),
                   describe(text, result) +
                       "\nreference: " + evaluator::toText(reference).toUtf8());
        // The result text is itself an expression with that result; zero is written "0".
        FUZZ_CHECK(!value->isZero() || result == u"0", describe(text, result));
        FUZZ_CHECK(evaluator::evaluate(result) == result, describe(text, result));
    }
    if (expected) {
        const QByteArray mismatch = exact::compare(expected->exact, result);
        FUZZ_CHECK(mismatch.isEmpty(), describe(text, result) + "\n" + mismatch);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    check(fuzzsupport::utf8Text(data, size));
    check(fuzzsupport::utf16Text(data, size));
    return 0;
}
