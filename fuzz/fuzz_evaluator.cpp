// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Any text handed to the evaluator: it never crashes; it agrees with a plain recursive-descent
// evaluator of the same language on every bit of the value and on failure; where exact rational
// arithmetic (functions too where their values are rational), or 100-digit decimal arithmetic,
// can tell, it fails where that fails (for the same reason, where the exact arithmetic is
// certain of it) and otherwise shows the value's digits at every place count from 0 to 9; and a
// result it gives is itself an expression with that result.

#include "decimalvalue.h"
#include "evaluator.h"
#include "evaluatornumber.h"
#include "exactvalue.h"
#include "fuzzsupport.h"
#include "number.h"
#include "numberreader.h"
#include "numbertext.h"
#include "parser.h"

#include <mpfr.h>
#include <pthread.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using evaluator::Number;

// A value as the reference computes it: the evaluator's number, through the evaluator's own
// operations (number.h) in the order the grammar gives, or nothing once one of them fails; and
// beside it the exact outcome, unsure wherever π or an irrational value of a function takes
// part, and the outcome in 100-digit decimal arithmetic, functions included.
struct Value
{
    std::optional<Number> number;
    exact::Outcome exact;
    decimal::Outcome approximate;
};

// x = x op y on all sides.
template <typename Operation, typename ExactOperation, typename DecimalOperation>
void combine(Value &x, const Value &y, Operation operation, ExactOperation exactOperation,
             DecimalOperation decimalOperation)
{
    if (x.number && (!y.number || operation(*x.number, *y.number) != evaluator::Refusal::none))
        x.number.reset();
    x.exact = exactOperation(x.exact, y.exact);
    x.approximate = decimalOperation(x.approximate, y.approximate);
}

void negate(Value &x)
{
    if (x.number)
        evaluator::negate(*x.number);
    x.exact = exact::negate(x.exact);
    x.approximate = decimal::negate(x.approximate);
}

// The square or cube of x.
void raise(Value &x, int exponent)
{
    if (x.number && evaluator::raise(*x.number, exponent) != evaluator::Refusal::none)
        x.number.reset();
    x.exact = exact::raise(x.exact, exact::number(std::to_string(exponent), {}));
    x.approximate = decimal::raise(x.approximate, decimal::number(std::to_string(exponent), {}));
}

// x ± share·x, the percentage rule after + or -. Where both are exact the evaluator takes it as
// x·(1 ± share): the same exact value, whose form may differ where the road passes beyond the
// exact size, so the evaluator's operations here take the same road. The oracles take the plain
// one.
void addShare(Value &x, const Value &share, bool plus, mpfr_prec_t precision)
{
    Value part = share;
    combine(part, x, evaluator::multiply, exact::multiply, decimal::multiply);
    if (!(x.number && share.number && x.number->isExact() && share.number->isExact())) {
        if (plus)
            combine(x, part, evaluator::add, exact::add, decimal::add);
        else
            combine(x, part, evaluator::subtract, exact::subtract, decimal::subtract);
        return;
    }
    Number factor = *share.number;
    if (!plus)
        evaluator::negate(factor);
    Number one(precision);
    mpq_set_ui(one.writableRational(), 1, 1);
    one.setExact();
    if (evaluator::add(factor, one) != evaluator::Refusal::none ||
        evaluator::multiply(*x.number, factor) != evaluator::Refusal::none)
        x.number.reset();
    x.exact = plus ? exact::add(x.exact, part.exact) : exact::subtract(x.exact, part.exact);
    x.approximate = plus ? decimal::add(x.approximate, part.approximate)
                         : decimal::subtract(x.approximate, part.approximate);
}

// x%, a hundredth of x.
void percent(Value &x)
{
    if (x.number && evaluator::percent(*x.number) != evaluator::Refusal::none)
        x.number.reset();
    x.exact = exact::percent(x.exact);
    x.approximate = decimal::percent(x.approximate);
}

// A function's value: the evaluator's function, and the function as both oracles know it (the
// exact one where the value is rational).
struct Function
{
    evaluator::Refusal (*number)(Number &) = nullptr;
    oracle::Function oracle = oracle::Function::absolute;
};

void apply(const Function &function, Value &x)
{
    if (x.number && function.number(*x.number) != evaluator::Refusal::none)
        x.number.reset();
    x.exact = exact::apply(function.oracle, x.exact);
    x.approximate = decimal::apply(function.oracle, x.approximate);
}

void factorial(Value &x)
{
    if (x.number && evaluator::factorial(*x.number) != evaluator::Refusal::none)
        x.number.reset();
    x.exact = exact::factorial(x.exact);
    x.approximate = decimal::factorial(x.approximate);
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
//              | function { "+" | "-" } (number | pi)
//              | several "(" expression { "," expression } ")"   round: one or two
//   number     = decimal [ "°" | ("万" | "亿") [ "元" | "块" ] | "元" | "块" ]
//                the unit only where no letter or ideograph follows it; 万 is 10^4, 亿 10^8
//   pi         = "π" | "pi" (any letter case)
//   function   = "sqrt" | "cbrt" | "abs" | "lg" | "log" | "ln" | "sin" | "cos" | "tan" | "cot"
//              | "arcsin" | "asin" | "arccos" | "acos" | "arctan" | "atan" (any letter case)
//              | "√" | "∛" | ("log10" | "log2") before "(", lg x and ln x / ln 2
//   several    = "min" | "max" | "round" (any letter case); a bare argument as a function's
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
    Reference(QStringView text, mpfr_prec_t precision) : m_text(text), m_precision(precision) {}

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
            if (plain.size() == 1 && QStringView(u"0123456789+-*/().^%!, ").contains(plain[0]))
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
            if (right->percentage) {
                addShare(value, right->value, plus, m_precision);
                continue;
            }
            if (plus)
                combine(value, right->value, evaluator::add, exact::add, decimal::add);
            else
                combine(value, right->value, evaluator::subtract, exact::subtract,
                        decimal::subtract);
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
                combine(value, right->value, evaluator::multiply, exact::multiply,
                        decimal::multiply);
            } else if (next(u'/')) {
                if (!(right = unary(depth)))
                    return std::nullopt;
                combine(value, right->value, evaluator::divide, exact::divide, decimal::divide);
            } else if (c == u'(' || c == u'√' || c == u'∛' || c == u'π' || isLetter(c) ||
                       (m_afterParenthesis && (isDigit(c) || c == u'.'))) {
                if (!(right = power(depth)))
                    return std::nullopt;
                combine(value, right->value, evaluator::multiply, exact::multiply,
                        decimal::multiply);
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
                exact::raise, decimal::raise);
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
                factorial(*value);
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
        evaluator::setPi(*value.number, m_precision);
        value.approximate = decimal::pi();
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
            using D = oracle::Function;
            Function function;
            if (c == u'√' || c == u'∛') {
                ++m_pos;
                function = c == u'√' ? Function{evaluator::squareRoot, D::squareRoot}
                                     : Function{evaluator::cubeRoot, D::cubeRoot};
            } else {
                const qsizetype start = m_pos;
                while (m_pos < m_text.size() && isLetter(at(m_pos)))
                    ++m_pos;
                const QStringView name = m_text.sliced(start, m_pos - start);
                if (name.compare(u"pi", Qt::CaseInsensitive) == 0)
                    return pi();
                if (name.compare(u"log", Qt::CaseInsensitive) == 0) {
                    if (const std::optional<QStringView> base = logarithmBase())
                        return basedLogarithm(*base, depth);
                }
                for (const QStringView several : {u"min", u"max", u"round"}) {
                    if (name.compare(several, Qt::CaseInsensitive) == 0)
                        return ofSeveral(several, depth);
                }
                const std::pair<QStringView, Function> names[] = {
                    {u"sqrt", {evaluator::squareRoot, D::squareRoot}},
                    {u"cbrt", {evaluator::cubeRoot, D::cubeRoot}},
                    {u"abs", {evaluator::absolute, D::absolute}},
                    {u"lg", {evaluator::commonLog, D::commonLog}},
                    {u"log", {evaluator::commonLog, D::commonLog}},
                    {u"ln", {evaluator::naturalLog, D::naturalLog}},
                    {u"sin", {evaluator::sinDegrees, D::sin}},
                    {u"cos", {evaluator::cosDegrees, D::cos}},
                    {u"tan", {evaluator::tanDegrees, D::tan}},
                    {u"cot", {evaluator::cotDegrees, D::cot}},
                    {u"arcsin", {evaluator::arcsinDegrees, D::arcsin}},
                    {u"asin", {evaluator::arcsinDegrees, D::arcsin}},
                    {u"arccos", {evaluator::arccosDegrees, D::arccos}},
                    {u"acos", {evaluator::arccosDegrees, D::arccos}},
                    {u"arctan", {evaluator::arctanDegrees, D::arctan}},
                    {u"atan", {evaluator::arctanDegrees, D::arctan}}};
                for (const auto &[known, f] : names) {
                    if (name.compare(known, Qt::CaseInsensitive) == 0)
                        function = f;
                }
                if (!function.number)
                    return std::nullopt;
            }
            if (peek() == u'(') {
                auto value = group(depth);
                if (value)
                    apply(function, *value);
                return value;
            }
            const bool negative = signs();
            auto value = bareArgument();
            if (!value)
                return std::nullopt;
            if (negative)
                negate(*value);
            apply(function, *value);
            m_afterParenthesis = false;
            return value;
        }
        if (c == u'(')
            return group(depth);
        return number();
    }

    // A function's argument without parentheses: a number or π.
    std::optional<Value> bareArgument()
    {
        const char16_t c = peek();
        if (c == u'π') {
            ++m_pos;
            return pi();
        }
        if ((c == u'p' || c == u'P') && m_pos + 1 < m_text.size() &&
            (at(m_pos + 1) == u'i' || at(m_pos + 1) == u'I') &&
            (m_pos + 2 == m_text.size() || !isLetter(at(m_pos + 2)))) {
            m_pos += 2;
            return pi();
        }
        return number();
    }

    // After "log": "10" or "2", blanks, then "(": that base, its digits taken; nothing (and
    // nothing taken) otherwise.
    std::optional<QStringView> logarithmBase()
    {
        for (const QStringView base : {QStringView(u"10"), QStringView(u"2")}) {
            qsizetype end = m_pos;
            for (const QChar digit : base) {
                if (end >= 0 && end < m_text.size() && at(end) == digit.unicode())
                    ++end;
                else
                    end = -1;
            }
            if (end < 0)
                continue;
            qsizetype open = end;
            while (open < m_text.size() && (at(open) == u' ' || at(open) == u'\t'))
                ++open;
            if (open == m_text.size() || at(open) != u'(')
                continue;
            m_pos = end;
            return base;
        }
        return std::nullopt;
    }

    // The logarithm to base 10 or 2 of a parenthesised expression: lg x, or ln x / ln 2.
    std::optional<Value> basedLogarithm(QStringView base, int depth)
    {
        using D = oracle::Function;
        auto value = group(depth);
        if (!value)
            return value;
        if (base == u"10") {
            apply({evaluator::commonLog, D::commonLog}, *value);
            return value;
        }
        const Function ln{evaluator::naturalLog, D::naturalLog};
        apply(ln, *value);
        Value logOfTwo = *numberValue("2", {}, 0);
        apply(ln, logOfTwo);
        combine(*value, logOfTwo, evaluator::divide, exact::divide, decimal::divide);
        return value;
    }

    // min, max or round of their arguments, or of a bare one.
    std::optional<Value> ofSeveral(QStringView function, int depth)
    {
        const bool rounding = function == u"round";
        const bool greatest = function == u"max";
        std::optional<Value> value;
        int arguments = 1;
        if (peek() == u'(') {
            if (!next(u'(') || depth + 1 > evaluator::maxNesting)
                return std::nullopt;
            value = expression(depth + 1);
            while (value && next(u',')) {
                if (rounding && ++arguments > 2)
                    return std::nullopt;
                auto more = expression(depth + 1);
                if (!more)
                    return std::nullopt;
                if (rounding)
                    combine(*value, *more, evaluator::roundToPlaces, exact::round, decimal::round);
                else if (greatest)
                    combine(*value, *more, evaluator::maximum, exact::maximum, decimal::maximum);
                else
                    combine(*value, *more, evaluator::minimum, exact::minimum, decimal::minimum);
            }
            if (!value || !next(u')'))
                return std::nullopt;
        } else {
            const bool negative = signs();
            value = bareArgument();
            if (!value)
                return std::nullopt;
            if (negative)
                negate(*value);
            m_afterParenthesis = false;
        }
        if (rounding && arguments == 1) {
            const Value none = *numberValue("0", {}, 0);
            combine(*value, none, evaluator::roundToPlaces, exact::round, decimal::round);
        }
        return value;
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
        // Read by the oracles' own reader; the evaluator's operations get the same parts.
        const oracle::WrittenNumber written = oracle::readNumber(ascii);
        if (written.length == 0)
            return std::nullopt;
        m_pos += static_cast<qsizetype>(written.length);
        m_afterParenthesis = false;
        return numberValue(written.integerDigits, written.fractionDigits,
                           written.exponent + units());
    }

    static bool isIdeograph(char32_t c)
    {
        return (c >= 0x4E00 && c <= 0x9FFF) || (c >= 0x3400 && c <= 0x4DBF) ||
               (c >= 0xF900 && c <= 0xFAFF) || (c >= 0x20000 && c <= 0x3134F);
    }

    // What follows a number and belongs to it, taken: the power of ten of 万 or 亿.
    long long units()
    {
        const auto at = [this](qsizetype i) { return i < m_text.size() ? m_text[i] : QChar(); };
        if (at(m_pos) == u'°') {
            ++m_pos;
            return 0;
        }
        qsizetype end = m_pos;
        long long decades = 0;
        if (at(end) == u'万' || at(end) == u'亿') {
            decades = at(end) == u'万' ? 4 : 8;
            ++end;
        }
        if (at(end) == u'元' || at(end) == u'块')
            ++end;
        if (end == m_pos || isLetter(at(end).unicode()))
            return 0;
        if (end < m_text.size()) {
            const char32_t next = at(end).isHighSurrogate() && at(end + 1).isLowSurrogate()
                                      ? QChar::surrogateToUcs4(at(end), at(end + 1))
                                      : at(end).unicode();
            if (isIdeograph(next))
                return 0;
        }
        m_pos = end;
        return decades;
    }

    std::optional<Value> numberValue(std::string_view integerDigits,
                                     std::string_view fractionDigits, long long exponent)
    {
        Value value{Number(), exact::number(integerDigits, fractionDigits, exponent), {}};
        // Decimal arithmetic reads numbers of moderate size and length; others stay unsure.
        if (exponent > -1000 && exponent < 1000 &&
            integerDigits.size() + fractionDigits.size() < 1000)
            value.approximate = decimal::number(integerDigits, fractionDigits, exponent);
        numbertext::DecimalParts parts;
        parts.integerDigits = integerDigits;
        parts.fractionDigits = fractionDigits;
        parts.exponent = exponent;
        parts.length = 1;
        if (evaluator::fromDecimal(*value.number, parts, m_precision) != evaluator::Refusal::none)
            value.number.reset();
        return value;
    }

    QStringView m_text;
    mpfr_prec_t m_precision; // that of the numbers read
    qsizetype m_pos = 0;
    bool m_afterParenthesis = false; // the last token read was ")" or π
};

QByteArray describe(QStringView text, const QString &result)
{
    return "text (UTF-16 hex): " + text.toString().toUtf8().toHex(' ') +
           "\ntext: " + text.toString().toUtf8() +
           "\nresult: " + (result.isEmpty() ? QByteArray("(fails)") : result.toUtf8());
}

// Two values of the same line agree: the same exact form, or, where both are approximate,
// intervals that meet. Both hold the true value, but the evaluator computes each part only as
// precisely as the result needs, so its interval need not be the reference's, bit for bit.
bool agree(const Number &x, const Number &y)
{
    if (x.isExact() != y.isExact())
        return false;
    if (x.isExact()) {
        if (mpq_equal(x.rational(), y.rational()) == 0 || x.terms().size() != y.terms().size())
            return false;
        for (std::size_t i = 0; i < x.terms().size(); ++i) {
            const evaluator::Term &a = x.terms()[i];
            const evaluator::Term &b = y.terms()[i];
            if (a.coefficient != b.coefficient || a.radicand != b.radicand ||
                a.piPower != b.piPower)
                return false;
        }
        return true;
    }
    return mpfr_lessequal_p(&x.bounds()->left, &y.bounds()->right) &&
           mpfr_lessequal_p(&y.bounds()->left, &x.bounds()->right);
}

// The line without one "=" at its end, blanks around it allowed: 25+30= is 25+30.
QStringView withoutClosingEquals(QStringView text)
{
    qsizetype end = text.size();
    while (end > 0 &&
           (text[end - 1] == u' ' || text[end - 1] == u'\t' || text[end - 1] == u'\u3000'))
        --end;
    if (end == 0 || (text[end - 1] != u'=' && text[end - 1] != u'＝'))
        return text;
    return text.first(end - 1);
}

// The reference at the precisions the evaluator tries, until one gives a value: a refusal that
// is decided stays the same at every precision, so trying it again changes nothing.
std::optional<Value> reference(QStringView line)
{
    const QStringView text = withoutClosingEquals(line);
    std::optional<Value> value;
    for (int level = 0; level < evaluator::precisionLevels; ++level) {
        value = Reference(text, evaluator::precisionBits(level)).evaluate();
        if (!value || value->number)
            break;
    }
    return value;
}

void check(QStringView text)
{
    // A line over the work a line may take is refused before the reference, which knows no
    // bound, would give up: nothing to compare.
    const evaluator::Refusal refusal = evaluator::calculateSignificant(text).refusal;
    if (refusal == evaluator::Refusal::tooCostly)
        return;
    const std::optional<Number> value = evaluator::evaluateNumber(text);
    const QString result = evaluator::evaluate(text);
    // A result comes from a value; an exact value always gives one (an interval may leave a
    // digit open even at the highest precision), unless its digits round up to the range's end.
    FUZZ_CHECK(result.isEmpty() || value.has_value(), describe(text, result));
    FUZZ_CHECK(!value || !value->isExact() || !result.isEmpty() ||
                   (refusal == evaluator::Refusal::tooLarge && evaluator::shownBeyondRange(*value)),
               describe(text, result));

    const std::optional<Value> expected = reference(text);
    FUZZ_CHECK((expected && expected->number.has_value()) == value.has_value(),
               describe(text, result));
    if (value && !result.isEmpty()) {
        FUZZ_CHECK(agree(*expected->number, *value), describe(text, result));
        // The result text is itself an expression with that result; zero is written "0".
        FUZZ_CHECK(!value->isZero() || result == u"0", describe(text, result));
        FUZZ_CHECK(evaluator::evaluate(result) == result, describe(text, result));
    }
    if (expected) {
        QByteArray mismatch = exact::compare(expected->exact, text);
        FUZZ_CHECK(mismatch.isEmpty(), describe(text, result) + "\n" + mismatch);
        // Decimal arithmetic finds tan 2 - tan 2 exactly 0, while the evaluator's intervals
        // cannot tell it from a value beside 0 and refuse it rather than guess: an undecided
        // line is for the exact oracle alone, which is sure only where it can tell.
        if (refusal != evaluator::Refusal::undecided) {
            mismatch = decimal::compare(expected->approximate, text);
            FUZZ_CHECK(mismatch.isEmpty(), describe(text, result) + "\nin decimal: " + mismatch);
        }
    }
}

// The reference reads a line by recursion, a few frames for each parenthesis, and under the
// sanitizers a frame is large: 870 nested parentheses took more than the main thread's 8 MiB.
// Each line is checked on a thread with room for evaluator::maxNesting of them many times over.
constexpr std::size_t checkStackBytes = std::size_t(64) << 20;

void checkWithRoom(QStringView text)
{
    pthread_attr_t attributes;
    pthread_t thread;
    const auto run = [](void *line) -> void * {
        check(*static_cast<QStringView *>(line));
        // MPFR keeps caches (π, among them) for each thread: freed before the thread ends.
        mpfr_free_cache2(MPFR_FREE_LOCAL_CACHE);
        return nullptr;
    };
    if (pthread_attr_init(&attributes) != 0 ||
        pthread_attr_setstacksize(&attributes, checkStackBytes) != 0 ||
        pthread_create(&thread, &attributes, run, &text) != 0 || pthread_join(thread, nullptr) != 0)
        std::abort();
    pthread_attr_destroy(&attributes);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    checkWithRoom(fuzzsupport::utf8Text(data, size));
    checkWithRoom(fuzzsupport::utf16Text(data, size));
    return 0;
}
