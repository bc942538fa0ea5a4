// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exactvalue.h"

#include "evaluator.h"
#include "number.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace exact {

namespace {

// What the evaluator promises (number.h), stated here instead of taken from there so that the
// comparison holds the evaluator to it: a number as typed is exact, and a rational value stays
// exact while its numerator and denominator together take 34,000 bits or fewer.
constexpr std::size_t surelyExactBits = 34'000;

// Numerators and denominators beyond this many bits are left alone (a chain of powers).
constexpr std::size_t mostBits = 1 << 16;

constexpr int resultDigits = 50;

mpz_class tenToThe(unsigned long n)
{
    mpz_class p;
    mpz_ui_pow_ui(p.get_mpz_t(), 10, n);
    return p;
}

// 10^n for a whole n of either sign.
mpq_class decade(long n)
{
    return n >= 0 ? mpq_class(tenToThe(static_cast<unsigned long>(n)))
                  : mpq_class(1, tenToThe(static_cast<unsigned long>(-n)));
}

// The evaluator's range: values of 10^rangeDecades or more fail; those below 10^-rangeDecades
// count as zero, which is left unsure here (from one decade above, to keep clear of the edge).
const mpq_class &highest()
{
    static const mpq_class value = decade(evaluator::rangeDecades);
    return value;
}

const mpq_class &lowestSure()
{
    static const mpq_class value = decade(-evaluator::rangeDecades + 1);
    return value;
}

// Near ties, as the rounding claim states them: closer than this times the value's size.
const mpq_class &nearTieDistance()
{
    static const mpq_class value = decade(-40);
    return value;
}

std::size_t bits(const mpq_class &v)
{
    return mpz_sizeinbase(v.get_num_mpz_t(), 2) + mpz_sizeinbase(v.get_den_mpz_t(), 2);
}

Outcome unsure()
{
    return {};
}

Outcome failure()
{
    return {Kind::fails, 0, false};
}

Outcome exactly(const mpq_class &v)
{
    return {Kind::value, v, false};
}

// The outcome of one step that gives the value v, from operands of which one may be
// approximated or not: the range is applied.
Outcome settle(const mpq_class &v, bool approximate)
{
    if (v == 0)
        return {Kind::value, 0, approximate};
    if (bits(v) > mostBits)
        return unsure();
    const mpq_class magnitude = abs(v);
    // An approximation near the range's ends may fall on either side.
    if (magnitude >= highest() * 2)
        return failure();
    if (magnitude * 2 >= highest() || magnitude < lowestSure())
        return unsure();
    return {Kind::value, v, approximate || bits(v) > surelyExactBits};
}

// The kind two operands give before any arithmetic: a failure anywhere fails the whole
// expression, as the evaluator computes every step; otherwise an unsure operand makes it unsure.
std::optional<Outcome> decidedByOperands(const Outcome &x, const Outcome &y)
{
    if (x.kind == Kind::fails || y.kind == Kind::fails)
        return failure();
    if (x.kind == Kind::unsure || y.kind == Kind::unsure)
        return unsure();
    return std::nullopt;
}

Outcome sum(const Outcome &x, const Outcome &y, bool subtract)
{
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    return settle(subtract ? mpq_class(x.value - y.value) : mpq_class(x.value + y.value),
                  x.approximate || y.approximate);
}

enum class Claim
{
    compared,
    tie,
    skipped,
    none,
};

// The shown text and what kind of claim it is.
Claim roundedText(const Outcome &expected, int places, QString *text)
{
    if (expected.kind != Kind::value)
        return Claim::none;
    const mpq_class &v = expected.value;
    const mpq_class magnitude = abs(v);
    if (magnitude >= decade(resultDigits - 1 - places))
        return Claim::skipped;
    const mpq_class scaled = magnitude * tenToThe(static_cast<unsigned long>(places));
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), scaled.get_num_mpz_t(), scaled.get_den_mpz_t());
    const mpq_class fraction = scaled - whole;
    const mpq_class fromTie = abs(fraction - mpq_class(1, 2));
    const bool tie = fromTie == 0;
    if (!tie && fromTie < nearTieDistance() * scaled)
        return Claim::skipped;
    if (fraction >= mpq_class(1, 2))
        ++whole;

    const std::string out = unitsText(whole.get_str(), places, v < 0);
    *text = QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
    return tie ? Claim::tie : Claim::compared;
}

} // namespace

std::string unitsText(std::string digits, int places, bool negative)
{
    const auto fractionLength = static_cast<std::size_t>(places);
    if (digits.size() < fractionLength + 1)
        digits.insert(0, fractionLength + 1 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - fractionLength);
    std::string fractionDigits = digits.substr(out.size());
    while (!fractionDigits.empty() && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    if (!fractionDigits.empty())
        out += '.' + fractionDigits;
    if (negative && digits.find_first_not_of('0') != std::string::npos)
        out.insert(0, 1, '-');
    return out;
}

Outcome number(std::string_view integerDigits, std::string_view fractionDigits, long long exponent)
{
    std::string digits;
    digits.reserve(integerDigits.size() + fractionDigits.size());
    digits.append(integerDigits).append(fractionDigits);
    const auto lead = digits.find_first_not_of('0');
    if (lead == std::string::npos)
        return exactly(0);
    digits.erase(0, lead);
    const long long scale = exponent - static_cast<long long>(fractionDigits.size());
    const long long leadingDecade = scale + static_cast<long long>(digits.size()) - 1;
    // A number as typed is exact: one beyond the range is refused, one below it is zero.
    if (leadingDecade >= evaluator::rangeDecades)
        return failure();
    if (leadingDecade < -evaluator::rangeDecades)
        return exactly(0);
    return exactly(mpz_class(digits) * decade(static_cast<long>(scale)));
}

Outcome negate(const Outcome &x)
{
    Outcome result = x;
    result.value = -x.value;
    return result;
}

Outcome add(const Outcome &x, const Outcome &y)
{
    return sum(x, y, false);
}

Outcome subtract(const Outcome &x, const Outcome &y)
{
    return sum(x, y, true);
}

Outcome multiply(const Outcome &x, const Outcome &y)
{
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    if (x.value == 0 || y.value == 0)
        return exactly(0);
    return settle(x.value * y.value, x.approximate || y.approximate);
}

Outcome divide(const Outcome &x, const Outcome &y)
{
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    // A divisor that is zero, or may be zero as far as its approximation tells, gives no value.
    if (y.value == 0)
        return failure();
    if (x.value == 0)
        return exactly(0);
    return settle(x.value / y.value, x.approximate || y.approximate);
}

Outcome raise(const Outcome &base, const Outcome &exponent)
{
    if (const auto decided = decidedByOperands(base, exponent))
        return *decided;
    const mpq_class &e = exponent.value;
    if (exponent.approximate || e.get_den() != 1 || abs(e.get_num()) > maxExponent)
        return unsure();
    const long k = e.get_num().get_si();
    if (k == 0)
        return exactly(1);
    if (base.value == 0)
        return k > 0 ? exactly(0) : failure();
    const unsigned long n = static_cast<unsigned long>(std::labs(k));
    if (bits(base.value) * n > mostBits)
        return unsure();
    mpz_class numerator;
    mpz_class denominator;
    mpz_pow_ui(numerator.get_mpz_t(), base.value.get_num_mpz_t(), n);
    mpz_pow_ui(denominator.get_mpz_t(), base.value.get_den_mpz_t(), n);
    mpq_class power(numerator, denominator);
    power.canonicalize();
    if (k < 0)
        power = 1 / power;
    return settle(power, base.approximate || bits(base.value) * n > surelyExactBits);
}

std::optional<Decimal> decimal(const mpq_class &value)
{
    mpz_class rest = value.get_den();
    const auto twos = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(2).get_mpz_t());
    const auto fives = mpz_remove(rest.get_mpz_t(), rest.get_mpz_t(), mpz_class(5).get_mpz_t());
    if (rest != 1)
        return std::nullopt;
    const auto places = static_cast<std::size_t>(std::max(twos, fives));
    const mpq_class scaled = abs(value) * tenToThe(places);
    std::string digits = scaled.get_num().get_str();
    if (digits.size() < places + 1)
        digits.insert(0, places + 1 - digits.size(), '0');
    Decimal result;
    result.negative = value < 0;
    result.integerDigits = digits.substr(0, digits.size() - places);
    result.fractionDigits = digits.substr(result.integerDigits.size());
    return result;
}

std::optional<QString> shownText(const Outcome &expected, int places)
{
    QString text;
    const Claim claim = roundedText(expected, places, &text);
    if (claim == Claim::compared || claim == Claim::tie)
        return text;
    return std::nullopt;
}

QByteArray compare(const Outcome &expected, QStringView expression, Tally *tally)
{
    Tally ignored;
    Tally &count = tally ? *tally : ignored;
    ++count.expressions;
    const QString result = evaluator::evaluate(expression);
    switch (expected.kind) {
    case Kind::unsure:
        ++count.unsure;
        return {};
    case Kind::fails:
        if (!result.isEmpty())
            return "gives " + result.toUtf8() + " where it must fail";
        ++count.failures;
        return {};
    case Kind::value:
        break;
    }
    if (result.isEmpty())
        return "fails where the exact value is " + describe(expected);
    for (int places = 0; places <= 9; ++places) {
        QString text;
        const Claim claim = roundedText(expected, places, &text);
        if (claim == Claim::none)
            break;
        if (claim == Claim::skipped) {
            ++count.skipped;
            continue;
        }
        const QString shown = evaluator::evaluateRounded(expression, places);
        // An approximation may leave a tie open: a refusal, never a wrong digit.
        if (shown.isEmpty() && claim == Claim::tie && expected.approximate) {
            ++count.skipped;
            continue;
        }
        if (shown != text)
            return "shows " + (shown.isEmpty() ? QByteArray("nothing") : shown.toUtf8()) + " at " +
                   QByteArray::number(places) + " places, the exact value rounds to " +
                   text.toUtf8() + "\nresult: " + result.toUtf8() +
                   "\nexact value: " + describe(expected);
        ++count.comparisons;
        if (claim == Claim::tie)
            ++count.ties;
    }
    return {};
}

QByteArray describe(const Outcome &outcome)
{
    switch (outcome.kind) {
    case Kind::fails:
        return "(fails)";
    case Kind::unsure:
        return "(unsure)";
    case Kind::value:
        break;
    }
    QByteArray out = QByteArray::fromStdString(outcome.value.get_str());
    if (outcome.value.get_den() != 1) {
        const mpf_class approximation(outcome.value, 256);
        mp_exp_t exponent = 0;
        std::string digits = approximation.get_str(exponent, 10, 60);
        const bool negative = digits.front() == '-';
        digits.insert(negative ? 2 : 1, 1, '.');
        out += " = " + QByteArray::fromStdString(digits) + "...e" +
               QByteArray::number(static_cast<qlonglong>(exponent - 1));
    }
    if (outcome.approximate)
        out += ", perhaps approximated by the evaluator";
    return out;
}

} // namespace exact
