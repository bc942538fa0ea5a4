// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exactvalue.h"

#include "number.h"
#include "numbertext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

namespace exact {

namespace {

// What the evaluator promises (number.h), stated here instead of taken from there so that the
// comparison holds the evaluator to it: every step is correctly rounded to a binary number of
// at least heldBits bits (150 decimal digits), so a binary fraction of that many bits is held
// exactly and any other value within 2^-(heldBits - 1) of itself, which also covers reading a
// number of more than 200 digits; and a sum or difference below about 10^-100 of its larger
// operand counts as zero. A result keeps 50 significant digits.
constexpr int heldBits = 498;
const double roundingError = std::ldexp(1.0, -(heldBits - 1));
constexpr double cancelledBelow = 1e-100;

// A value whose error bound exceeds this is unsure at once: its sign may not even be right.
constexpr double unsureError = 1e-3;

// The most error the comparison of rounded digits allows: the 50-digit result must round to
// the exact value's own 50 digits, ties included.
constexpr double comparedError = 1e-60;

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

// Held exactly by a binary number of heldBits bits.
bool representable(const mpq_class &v)
{
    if (v == 0)
        return true;
    if (mpz_popcount(v.get_den_mpz_t()) != 1)
        return false;
    const mpz_class magnitude = abs(v.get_num());
    return mpz_sizeinbase(magnitude.get_mpz_t(), 2) - mpz_scan1(magnitude.get_mpz_t(), 0) <=
           static_cast<std::size_t>(heldBits);
}

Outcome unsure()
{
    return {};
}

Outcome failure()
{
    return {Kind::fails, 0, 0};
}

Outcome exactly(const mpq_class &v)
{
    return {Kind::value, v, 0};
}

// The outcome of one step that gives the value v, whose operands bring a relative error of
// `propagated`: the step's own rounding is added unless it is exact, and the range is applied.
Outcome settle(const mpq_class &v, double propagated)
{
    if (v == 0)
        return exactly(0);
    if (!(propagated <= unsureError) || bits(v) > mostBits)
        return unsure();
    const double error = propagated == 0 && representable(v) ? 0 : propagated + roundingError;
    const mpq_class magnitude = abs(v);
    // The evaluator compares its rounded value with the range's end rounded alike.
    const mpq_class margin = mpq_class(error + 8 * roundingError);
    if (magnitude * (1 - margin) >= highest())
        return failure();
    if (magnitude * (1 + margin) >= highest() || magnitude < lowestSure())
        return unsure();
    return {Kind::value, v, error};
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

double toDouble(const mpq_class &v)
{
    return v.get_d();
}

Outcome sum(const Outcome &x, const Outcome &y, bool subtract)
{
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    const mpq_class s = subtract ? mpq_class(x.value - y.value) : mpq_class(x.value + y.value);
    const mpq_class larger = std::max(mpq_class(abs(x.value)), mpq_class(abs(y.value)));
    if (s == 0) {
        // Equal values: the evaluator's difference is zero where both are exact, and is dropped
        // as a rounding error where their errors lie far below 10^-100.
        return std::max(x.error, y.error) <= cancelledBelow / 1000 ? exactly(0) : unsure();
    }
    // Near 10^-100 of the larger operand or below, the evaluator may drop a true difference.
    if (abs(s) < larger * mpq_class(cancelledBelow * 100))
        return unsure();
    const double propagated =
        (toDouble(abs(x.value) / abs(s)) * x.error + toDouble(abs(y.value) / abs(s)) * y.error);
    return settle(s, propagated);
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
    if (expected.kind != Kind::value || expected.error > comparedError)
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

    std::string digits = whole.get_str();
    if (digits.size() < static_cast<std::size_t>(places) + 1)
        digits.insert(0, static_cast<std::size_t>(places) + 1 - digits.size(), '0');
    std::string out = digits.substr(0, digits.size() - static_cast<std::size_t>(places));
    std::string fractionDigits = digits.substr(out.size());
    while (!fractionDigits.empty() && fractionDigits.back() == '0')
        fractionDigits.pop_back();
    if (!fractionDigits.empty())
        out += '.' + fractionDigits;
    if (v < 0 && whole != 0)
        out.insert(0, 1, '-');
    *text = QString::fromLatin1(out.data(), static_cast<qsizetype>(out.size()));
    return tie ? Claim::tie : Claim::compared;
}

} // namespace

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
    // The evaluator refuses a number beyond the range before it computes anything.
    if (leadingDecade > evaluator::rangeDecades)
        return failure();
    if (leadingDecade < -evaluator::rangeDecades)
        return unsure();
    return settle(mpz_class(digits) * decade(static_cast<long>(scale)), 0);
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
    return settle(x.value * y.value, x.error + y.error + x.error * y.error);
}

Outcome divide(const Outcome &x, const Outcome &y)
{
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    // A zero here is one the evaluator holds exactly (see sum()).
    if (y.value == 0)
        return failure();
    if (x.value == 0)
        return exactly(0);
    return settle(x.value / y.value, (x.error + y.error) / (1 - y.error));
}

Outcome raise(const Outcome &base, const Outcome &exponent)
{
    if (const auto decided = decidedByOperands(base, exponent))
        return *decided;
    const mpq_class &e = exponent.value;
    if (exponent.error != 0 || e.get_den() != 1 || abs(e.get_num()) > maxExponent)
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
    // (1 + d)^k for |d| <= error, either way round.
    const double propagated =
        base.error == 0 ? 0 : std::expm1(-static_cast<double>(n) * std::log1p(-base.error));
    return settle(power, propagated);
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

QByteArray compare(const Outcome &expected, const QString &result, Tally *tally)
{
    Tally ignored;
    Tally &count = tally ? *tally : ignored;
    ++count.expressions;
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
        const QString shown = numbertext::roundedResultText(result, places);
        if (shown != text)
            return "shows " + shown.toUtf8() + " at " + QByteArray::number(places) +
                   " places, the exact value rounds to " + text.toUtf8() +
                   "\nresult: " + result.toUtf8() + "\nexact value: " + describe(expected);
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
    out += ", relative error of the evaluator at most " + QByteArray::number(outcome.error, 'g', 3);
    return out;
}

} // namespace exact
