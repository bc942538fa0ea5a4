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

// An approximation holds its value to about finestBits bits at the evaluator's finest precision,
// less what cancellations took from it; below digitBits left (a result's 50 digits are 167 bits,
// with room for the evaluator's guard bits and its own roundings) it may not settle a digit.
constexpr long finestBits = 16'384;
constexpr long digitBits = 512;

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

// The evaluator's range: values of 10^rangeDecades or more fail; smaller ones, however small,
// keep their value.
const mpq_class &highest()
{
    static const mpq_class value = decade(evaluator::rangeDecades);
    return value;
}

// The least magnitude whose result, rounded to its 50 significant digits, is 10^rangeDecades:
// such a value is in range, but its result would read as too large, so it is refused as that.
const mpq_class &shownHighest()
{
    static const mpq_class value = highest() - decade(evaluator::rangeDecades - resultDigits) / 2;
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

// log2 of a nonzero value's magnitude, to within one.
long order(const mpq_class &v)
{
    return static_cast<long>(mpz_sizeinbase(v.get_num_mpz_t(), 2)) -
           static_cast<long>(mpz_sizeinbase(v.get_den_mpz_t(), 2));
}

using evaluator::Refusal;

Outcome unsure()
{
    return {};
}

// A failure for the reason given, where the step's operands are exact; of uncertain reason
// otherwise.
Outcome failure(Refusal refusal = Refusal::none, bool exactOperands = true)
{
    return {{Kind::fails, 0}, false, exactOperands ? refusal : Refusal::none};
}

Outcome exactly(const mpq_class &v, bool approximate = false)
{
    return {{Kind::value, v}, approximate};
}

// The outcome as it stands, but with no LogarithmSum: what a function or a postfix makes of a
// value that is no rational.
Outcome withoutLogarithms(Outcome x)
{
    x.logarithms.reset();
    return x;
}

// As oracle::decidedByOperands, with the reason of a failure carried on where it is certain.
std::optional<Outcome> decidedByOperands(const Outcome &x, const Outcome &y)
{
    std::optional<Outcome> decided = oracle::decidedByOperands(x, y);
    if (!decided || decided->kind != Kind::fails)
        return decided;
    if (x.kind == Kind::fails && y.kind == Kind::fails)
        decided->refusal = x.refusal == y.refusal ? x.refusal : Refusal::none;
    else if (x.kind == Kind::fails)
        decided->refusal = y.kind == Kind::value ? x.refusal : Refusal::none;
    else
        decided->refusal = x.kind == Kind::value ? y.refusal : Refusal::none;
    return decided;
}

// The outcome of one step that gives the value v, from operands of which one may be
// approximated or not, with lostBits of an approximation's precision gone: the range is applied.
Outcome settle(const mpq_class &v, bool approximate, long lostBits = 0)
{
    if (approximate && lostBits > finestBits - digitBits)
        return unsure();
    if (v == 0)
        return {{Kind::value, 0}, approximate};
    if (bits(v) > mostBits)
        return unsure();
    const mpq_class magnitude = abs(v);
    // An approximation near the range's ends may fall on either side.
    if (magnitude >= highest() * 2)
        return failure(Refusal::tooLarge);
    if (magnitude * 2 >= highest())
        return unsure();
    Outcome result{{Kind::value, v}, approximate || bits(v) > surelyExactBits};
    result.lostBits = approximate ? lostBits : 0;
    return result;
}

// The bits of precision an operation on x and y may lose at most in a product or quotient (the
// relative errors add up).
// 10^k = v for a whole k, where there is one.
std::optional<long> decadeOf(const mpq_class &v)
{
    const bool small = v < 1;
    const mpz_class &whole = small ? v.get_den() : v.get_num();
    if ((small ? v.get_num() : v.get_den()) != 1)
        return std::nullopt;
    const std::string digits = whole.get_str();
    if (digits.find_first_not_of('0', 1) != std::string::npos || digits[0] != '1')
        return std::nullopt;
    const auto k = static_cast<long>(digits.size() - 1);
    return small ? -k : k;
}

// The most logarithms of primes one value holds exactly (the evaluator's most terms).
constexpr std::size_t mostLogarithms = 8;

// The logarithms are sure only of numbers whose primes lie below this (logarithm.h).
constexpr unsigned long surelyFactoredBelow = 100;

LogarithmSum rationalAsSum(const mpq_class &v, bool common)
{
    LogarithmSum sum{common, {}};
    if (v != 0 && common) {
        sum.components[2] = v; // v = v (ln 2 + ln 5) / ln 10
        sum.components[5] = v;
    } else if (v != 0) {
        sum.components[1] = v;
    }
    return sum;
}

// x as a sum of logarithms of that base: a sum already, or an exact rational.
std::optional<LogarithmSum> asSum(const Outcome &x, bool common)
{
    if (x.logarithms) {
        if (x.logarithms->common != common)
            return std::nullopt;
        return x.logarithms;
    }
    if (x.kind == Kind::value && !x.approximate)
        return rationalAsSum(x.value, common);
    return std::nullopt;
}

std::optional<mpq_class> rationalValue(const LogarithmSum &sum)
{
    const auto &c = sum.components;
    if (c.empty())
        return mpq_class(0);
    if (!sum.common)
        return c.size() == 1 && c.begin()->first == 1 ? std::optional(c.begin()->second)
                                                      : std::nullopt;
    if (c.size() == 2 && c.contains(2) && c.contains(5) && c.at(2) == c.at(5))
        return c.at(2);
    return std::nullopt;
}

Outcome fromSum(LogarithmSum sum)
{
    std::erase_if(sum.components, [](const auto &component) { return component.second == 0; });
    if (const std::optional<mpq_class> v = rationalValue(sum))
        return settle(*v, false);
    if (sum.components.size() > mostLogarithms)
        return unsure();
    Outcome x = unsure();
    x.logarithms = std::move(sum);
    return x;
}

LogarithmSum scaled(LogarithmSum sum, const mpq_class &q)
{
    for (auto &component : sum.components)
        component.second *= q;
    return sum;
}

// log(v) for a positive rational v, by dividing out the primes below surelyFactoredBelow;
// nothing where a larger one remains.
std::optional<LogarithmSum> logarithmOf(const mpq_class &v, bool common)
{
    LogarithmSum sum{common, {}};
    const auto factor = [&sum](mpz_class n, long sign) {
        for (mpz_class p = 2; p < surelyFactoredBelow;
             mpz_nextprime(p.get_mpz_t(), p.get_mpz_t())) {
            const auto count =
                static_cast<long>(mpz_remove(n.get_mpz_t(), n.get_mpz_t(), p.get_mpz_t()));
            if (count != 0)
                sum.components[p.get_ui()] += sign * count;
        }
        return n == 1;
    };
    if (!factor(v.get_num(), 1) || !factor(v.get_den(), -1))
        return std::nullopt;
    return sum;
}

// x + y or x - y where one of them holds logarithms.
Outcome logarithmicSum(const Outcome &x, const Outcome &y, bool subtract)
{
    if (x.kind == Kind::fails || y.kind == Kind::fails)
        return *decidedByOperands(x, y);
    const bool common = (x.logarithms ? x : y).logarithms->common;
    std::optional<LogarithmSum> a = asSum(x, common);
    const std::optional<LogarithmSum> b = asSum(y, common);
    if (!a || !b)
        return unsure();
    for (const auto &[key, c] : b->components)
        a->components[key] += subtract ? mpq_class(-c) : c;
    return fromSum(*a);
}

long lostByProduct(const Outcome &x, const Outcome &y)
{
    return std::max(x.lostBits, y.lostBits) + 1;
}

Outcome sum(const Outcome &x, const Outcome &y, bool subtract)
{
    if (x.logarithms || y.logarithms)
        return logarithmicSum(x, y, subtract);
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    const mpq_class v = subtract ? mpq_class(x.value - y.value) : mpq_class(x.value + y.value);
    const bool approximate = x.approximate || y.approximate;
    if (!approximate)
        return settle(v, false);
    // An approximation cancelled to zero has an interval around zero: no sign, no digit.
    if (v == 0)
        return unsure();
    // A cancellation takes as many bits as the sum is smaller than its larger operand.
    long larger = order(v);
    if (x.value != 0)
        larger = std::max(larger, order(x.value));
    if (y.value != 0)
        larger = std::max(larger, order(y.value));
    return settle(v, true, std::max(x.lostBits, y.lostBits) + (larger - order(v)) + 2);
}

QByteArray refusalName(Refusal refusal)
{
    static const char *const names[] = {"none",      "empty",     "syntax",   "divisionByZero",
                                        "pole",      "domain",    "tooLarge", "tooSmall",
                                        "undecided", "tooCostly", "tooDeep",  "unknownName"};
    return names[static_cast<int>(refusal)];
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
    // A number as typed is exact: one beyond the range is refused. One below 1e-10000 keeps its
    // value, exact while it fits, otherwise approximated (and far below, left alone here).
    if (leadingDecade >= evaluator::rangeDecades)
        return failure(Refusal::tooLarge);
    if (leadingDecade < -2 * evaluator::rangeDecades)
        return unsure();
    const mpq_class v = mpz_class(digits) * decade(static_cast<long>(scale));
    if (leadingDecade < -evaluator::rangeDecades)
        return exactly(v, bits(v) > surelyExactBits);
    return exactly(v);
}

Outcome negate(const Outcome &x)
{
    Outcome result = x;
    result.value = -x.value;
    if (x.logarithms)
        result.logarithms = scaled(*x.logarithms, -1);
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
    if (const auto decided = decidedByOperands(x, y); decided && decided->kind == Kind::fails)
        return *decided;
    if (x.logarithms || y.logarithms) {
        // A rational multiple of logarithms; a product of them is no such sum.
        const Outcome &form = x.logarithms ? x : y;
        const Outcome &factor = x.logarithms ? y : x;
        if (factor.logarithms || factor.kind != Kind::value || factor.approximate)
            return unsure();
        if (factor.value == 0)
            return exactly(0);
        return fromSum(scaled(*form.logarithms, factor.value));
    }
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    if (x.value == 0 || y.value == 0)
        return exactly(0);
    return settle(x.value * y.value, x.approximate || y.approximate, lostByProduct(x, y));
}

namespace {

// x / y where one of them holds logarithms: a rational multiple, or a rational where both are
// sums of one base and proportional (a change of base, lg 8 / lg 2 = 3).
Outcome logarithmicQuotient(const Outcome &x, const Outcome &y)
{
    if (!y.logarithms) {
        if (y.kind != Kind::value || y.approximate)
            return unsure();
        if (y.value == 0)
            return failure(Refusal::divisionByZero);
        return fromSum(scaled(*x.logarithms, 1 / y.value));
    }
    if (!x.logarithms)
        return x.kind == Kind::value && !x.approximate && x.value == 0 ? exactly(0) : unsure();
    if (x.logarithms->common != y.logarithms->common)
        return unsure();
    const auto &a = x.logarithms->components;
    const auto &b = y.logarithms->components;
    if (a.size() != b.size())
        return unsure();
    const mpq_class ratio = a.begin()->second / b.begin()->second;
    for (const auto &[key, c] : b) {
        const auto found = a.find(key);
        if (found == a.end() || found->second != ratio * c)
            return unsure();
    }
    return settle(ratio, false);
}

} // namespace

Outcome divide(const Outcome &x, const Outcome &y)
{
    if (const auto decided = decidedByOperands(x, y); decided && decided->kind == Kind::fails)
        return *decided;
    if (x.logarithms || y.logarithms)
        return logarithmicQuotient(x, y);
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    // A divisor that is zero, or may be zero as far as its approximation tells, gives no value.
    if (y.value == 0)
        return failure(Refusal::divisionByZero, !y.approximate);
    if (x.value == 0)
        return exactly(0);
    return settle(x.value / y.value, x.approximate || y.approximate, lostByProduct(x, y));
}

namespace {

// 10^m to a sum of common logarithms, whose value is V / ln 10 for its vector V: e^(m V), the
// product of each prime to m times its component (10^(lg 2) = 2, 100^(lg 3/2) = 3).
Outcome powerOfTenToLogarithms(const Outcome &base, const Outcome &exponent)
{
    if (base.logarithms || !exponent.logarithms->common || base.kind != Kind::value ||
        base.approximate)
        return unsure();
    const std::optional<long> m = decadeOf(base.value);
    if (!m)
        return unsure();
    Outcome power = exactly(1);
    for (const auto &[prime, c] : exponent.logarithms->components)
        power = multiply(power, raise(exactly(prime), exactly(c * *m)));
    return power;
}

} // namespace

Outcome raise(const Outcome &base, const Outcome &exponent)
{
    if (const auto decided = decidedByOperands(base, exponent);
        decided && decided->kind == Kind::fails)
        return *decided;
    if (base.logarithms || exponent.logarithms)
        return exponent.logarithms ? powerOfTenToLogarithms(base, exponent) : unsure();
    if (const auto decided = decidedByOperands(base, exponent))
        return *decided;
    const mpq_class &e = exponent.value;
    const bool exactOperands = !base.approximate && !exponent.approximate;
    // A negative base has no power of an exponent that is not whole, however near a whole
    // number the evaluator holds it.
    if (e.get_den() != 1 && base.value < 0)
        return failure(Refusal::domain, exactOperands);
    if (exponent.approximate || abs(e.get_num()) > maxExponent || e.get_den() > maxExponent)
        return unsure();
    const long p = e.get_num().get_si();
    const unsigned long q = e.get_den().get_ui();
    if (p == 0)
        return exactly(1);
    if (base.value == 0) {
        // The sign of an approximate zero is not known: no root of it is decided.
        if (base.approximate && q > 1)
            return unsure();
        return p > 0 ? exactly(0) : failure(Refusal::divisionByZero, !base.approximate);
    }
    const unsigned long n = static_cast<unsigned long>(std::labs(p));
    mpq_class root = abs(base.value);
    if (q > 1) {
        // The q-th root, where numerator and denominator have one.
        mpz_class numerator;
        mpz_class denominator;
        if (mpz_root(numerator.get_mpz_t(), root.get_num_mpz_t(), q) == 0 ||
            mpz_root(denominator.get_mpz_t(), root.get_den_mpz_t(), q) == 0)
            return unsure();
        root = mpq_class(numerator, denominator);
    }
    if (bits(root) * n > mostBits)
        return unsure();
    mpz_class numerator;
    mpz_class denominator;
    mpz_pow_ui(numerator.get_mpz_t(), root.get_num_mpz_t(), n);
    mpz_pow_ui(denominator.get_mpz_t(), root.get_den_mpz_t(), n);
    mpq_class power(numerator, denominator);
    power.canonicalize();
    if (base.value < 0 && n % 2 == 1)
        power = -power;
    if (p < 0)
        power = 1 / power;
    // A root may be held as an approximation; a whole power is exact while it fits. The n-th
    // power of an approximation multiplies its relative error by n.
    const auto exponentBits = static_cast<long>(mpz_sizeinbase(mpz_class(n).get_mpz_t(), 2));
    return settle(power, base.approximate || q > 1, base.lostBits + exponentBits + 1);
}

Outcome percent(const Outcome &x)
{
    return divide(x, number("100", {}));
}

Outcome factorial(const Outcome &x)
{
    if (x.kind != Kind::value)
        return withoutLogarithms(x);
    const mpq_class &v = x.value;
    if (v.get_den() != 1 || v < 0 || v > 1000)
        return failure(Refusal::domain, !x.approximate);
    // An approximation of a whole number may not be told from its neighbours.
    if (x.approximate)
        return unsure();
    mpz_class product;
    mpz_fac_ui(product.get_mpz_t(), v.get_num().get_ui());
    return settle(mpq_class(product), false);
}

namespace {

// The angle in degrees reduced into [0, 360), exactly.
mpq_class reducedAngle(const mpq_class &degrees)
{
    const mpq_class turns = degrees / 360;
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), turns.get_num_mpz_t(), turns.get_den_mpz_t());
    return degrees - 360 * mpq_class(whole);
}

// sin of a reduced angle, where it is rational.
std::optional<mpq_class> rationalSine(const mpq_class &angle)
{
    if (angle.get_den() != 1 || angle.get_num() % 30 != 0)
        return std::nullopt;
    // In halves at 0, 30, ..., 330; at 60, 120, 240 and 300 the value is ±√3/2.
    constexpr int irrational = 3;
    static const int halves[] = {0, 1,  irrational, 2,  irrational, 1,
                                 0, -1, irrational, -2, irrational, -1};
    const int half = halves[angle.get_num().get_si() / 30];
    if (half == irrational)
        return std::nullopt;
    mpq_class value(half, 2);
    value.canonicalize();
    return value;
}

// arcsin in degrees, where the value is whole.
std::optional<long> rationalArcsine(const mpq_class &v)
{
    if (v == 0)
        return 0;
    if (abs(v) == mpq_class(1, 2))
        return v > 0 ? 30 : -30;
    if (abs(v) == 1)
        return v > 0 ? 90 : -90;
    return std::nullopt;
}

// The rational n-th root of a non-negative rational, where it has one.
std::optional<mpq_class> rationalRoot(const mpq_class &v, unsigned long n)
{
    mpz_class numerator;
    mpz_class denominator;
    if (mpz_root(numerator.get_mpz_t(), v.get_num_mpz_t(), n) == 0 ||
        mpz_root(denominator.get_mpz_t(), v.get_den_mpz_t(), n) == 0)
        return std::nullopt;
    return mpq_class(numerator, denominator);
}

} // namespace

Outcome apply(Function function, const Outcome &x)
{
    if (x.kind != Kind::value)
        return withoutLogarithms(x);
    const mpq_class &v = x.value;
    // The evaluator takes every decision below on its exact value, or refuses where an
    // approximation cannot tell: a value here only where the operand is exact.
    const auto value = [&x](const mpq_class &result, bool approximate = false) {
        return x.approximate ? unsure() : settle(result, approximate);
    };
    const auto outside = [&x](Refusal refusal) { return failure(refusal, !x.approximate); };
    switch (function) {
    case Function::absolute:
        return settle(abs(v), x.approximate, x.lostBits);
    case Function::squareRoot: {
        if (v < 0)
            return outside(Refusal::domain);
        const auto root = rationalRoot(v, 2);
        if (!root)
            return unsure();
        // Promised exact where numerator times denominator is below 2^48.
        const mpz_class product = v.get_num() * v.get_den();
        return value(*root, mpz_sizeinbase(product.get_mpz_t(), 2) > 48);
    }
    case Function::cubeRoot: {
        const auto root = rationalRoot(abs(v), 3);
        if (!root)
            return unsure();
        return value(v < 0 ? mpq_class(-*root) : *root, true);
    }
    case Function::commonLog:
    case Function::naturalLog: {
        if (v <= 0)
            return outside(Refusal::domain);
        if (x.approximate)
            return unsure();
        const std::optional<LogarithmSum> sum = logarithmOf(v, function == Function::commonLog);
        return sum ? fromSum(*sum) : unsure();
    }
    case Function::sin:
    case Function::cos: {
        if (x.approximate)
            return unsure();
        const mpq_class angle = reducedAngle(function == Function::sin ? v : mpq_class(v + 90));
        const auto sine = rationalSine(angle);
        return sine ? value(*sine) : unsure();
    }
    case Function::tan:
    case Function::cot: {
        if (x.approximate)
            return unsure();
        const mpq_class angle = reducedAngle(v);
        if (angle.get_den() != 1 || angle.get_num() % 45 != 0)
            return unsure();
        const long eighth = angle.get_num().get_si() / 45;
        // tan at 0, 45, ..., 315: 0, 1, pole, -1, 0, 1, pole, -1; cot is its inverse.
        static const int tangents[] = {0, 1, 2, -1, 0, 1, 2, -1};
        const int t = tangents[eighth];
        if (function == Function::tan)
            return t == 2 ? failure(Refusal::pole) : value(t);
        return t == 0 ? failure(Refusal::pole) : value(t == 2 ? 0 : t);
    }
    case Function::arcsin:
    case Function::arccos: {
        if (abs(v) > 1)
            return outside(Refusal::domain);
        const auto degrees = rationalArcsine(v);
        if (!degrees)
            return unsure();
        return value(function == Function::arcsin ? *degrees : 90 - *degrees);
    }
    case Function::arctan:
        if (v == 0 || abs(v) == 1)
            return value(v * 45);
        return unsure();
    }
    return unsure();
}

Outcome withPiTermCancelled(const Outcome &x, const Outcome &m)
{
    if (const auto decided = decidedByOperands(x, m))
        return *decided;
    // Room for the other coefficients' bits; π*m itself well inside the range.
    if (x.approximate || m.approximate || bits(x.value) + bits(m.value) + 64 > surelyExactBits ||
        abs(m.value) * 4 >= highest())
        return unsure();
    return x;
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

QByteArray compare(const Outcome &computed, QStringView expression, Tally *tally)
{
    Tally ignored;
    Tally &count = tally ? *tally : ignored;
    ++count.expressions;
    // A value whose result would be 1e+10000 is refused; an approximation may be on either side.
    Outcome expected = computed;
    if (computed.kind == Kind::value && abs(computed.value) >= shownHighest())
        expected = computed.approximate ? unsure() : failure(Refusal::tooLarge);
    if (expected.kind == Kind::unsure) {
        ++count.unsure;
        return {};
    }
    const evaluator::Outcome outcome = evaluator::calculateSignificant(expression);
    const QString &result = outcome.text;
    switch (expected.kind) {
    case Kind::unsure:
        break;
    case Kind::fails: {
        if (!result.isEmpty())
            return "gives " + result.toUtf8() + " where it must fail";
        if (expected.refusal != Refusal::none && outcome.refusal != expected.refusal)
            return "is refused as " + refusalName(outcome.refusal) +
                   " where it must be refused as " + refusalName(expected.refusal);
        ++count.failures;
        return {};
    }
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

namespace {

Outcome chosen(const Outcome &x, const Outcome &y, bool greater)
{
    if (const auto decided = decidedByOperands(x, y))
        return *decided;
    Outcome result = (greater ? x.value >= y.value : x.value <= y.value) ? x : y;
    result.approximate = x.approximate || y.approximate;
    result.lostBits = std::max(x.lostBits, y.lostBits);
    return result;
}

} // namespace

Outcome minimum(const Outcome &x, const Outcome &y)
{
    return chosen(x, y, false);
}

Outcome maximum(const Outcome &x, const Outcome &y)
{
    return chosen(x, y, true);
}

Outcome round(const Outcome &x, const Outcome &places)
{
    if (const auto decided = decidedByOperands(x, places))
        return *decided;
    if (places.approximate)
        return unsure();
    const mpq_class &n = places.value;
    if (n.get_den() != 1 || abs(n) > 1000)
        return failure(Refusal::domain);
    if (x.approximate)
        return unsure();
    const long count = n.get_num().get_si();
    const mpq_class scale = decade(count);
    const mpq_class shifted = abs(x.value) * scale + mpq_class(1, 2);
    mpz_class whole;
    mpz_fdiv_q(whole.get_mpz_t(), shifted.get_num_mpz_t(), shifted.get_den_mpz_t());
    mpq_class rounded(whole);
    rounded /= scale;
    return settle(x.value < 0 ? mpq_class(-rounded) : rounded, false);
}

} // namespace exact
