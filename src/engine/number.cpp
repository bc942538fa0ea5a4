// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "number.h"

#include "scoped.h"

#include <algorithm>
#include <cassert>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <numeric>
#include <string>
#include <utility>

namespace evaluator {

namespace {

std::size_t exactSize(const Number &x)
{
    return exactSize(x.rational(), x.terms());
}

// The interval of a number, exact or not, at the precision of `out`.
void boundsOf(const Number &x, mpfi_ptr out)
{
    if (!x.isExact()) {
        mpfi_set(out, x.bounds());
        return;
    }
    boundsOfForm(x.rational(), x.terms(), out);
}

void setInteger(Number &x, long value)
{
    Rational v;
    mpq_set_si(v.q, value, 1);
    x.setRational(v.q);
}

// After an operation on an approximate value: the interval's range (rangeOf), and a point
// becomes exact.
Refusal settleApproximate(Number &x)
{
    mpfi_srcptr b = x.bounds();
    if (const Refusal refusal = rangeOf(b); refusal != Refusal::none)
        return refusal;
    // An interval of one point proves the value is that number (exp(ln 1) is [1, 1]): it
    // becomes exact where it fits, so that decisions on it are exact too.
    if (mpfr_equal_p(&b->left, &b->right) &&
        (mpfr_zero_p(&b->left) || std::abs(mpfr_get_exp(&b->left)) <= long(exactBits))) {
        Rational point;
        mpfr_get_q(point.q, &b->left);
        if (bits(point.q) <= exactBits)
            x.setRational(point.q);
    }
    return Refusal::none;
}

// An exact rational against the range's upper end: decided on the sizes of numerator and
// denominator where they settle it (2^3 < 10, so a value below 2^(3 * rangeDecades) is in
// range), else exactly.
Refusal settleRationalRange(const Number &x)
{
    mpq_srcptr v = x.rational();
    if (mpq_sgn(v) == 0)
        return Refusal::none;
    const auto binaryExponent = static_cast<long long>(mpz_sizeinbase(mpq_numref(v), 2)) -
                                static_cast<long long>(mpz_sizeinbase(mpq_denref(v), 2));
    if (binaryExponent <= 3 * rangeDecades - 1)
        return Refusal::none; // |v| < 2^3r
    Rational magnitude;
    mpq_abs(magnitude.q, v);
    return mpq_cmp(magnitude.q, rangeEnds().high.get_mpq_t()) >= 0 ? Refusal::tooLarge
                                                                   : Refusal::none;
}

// After an operation on exact values: a value that outgrows exactBits or mostTerms is
// approximated; then the range.
Refusal settleExact(Number &x)
{
    if (exactSize(x) > exactBits || x.terms().size() > mostTerms || !formHolds(x.terms())) {
        Interval value(x.precision());
        boundsOf(x, value.i);
        mpfi_swap(x.makeApproximate(), value.i);
        return settleApproximate(x);
    }
    if (x.isRational())
        return settleRationalRange(x);
    // An irrational value against the range: by the sizes of its terms where they settle it
    // (a term q √r π^k lies below 2^(e + bits(r) / 2 + 2|k|) for |q| < 2^e, as π < 2^2), with
    // room for the sum of all terms; else its interval settles it, if not at this precision then
    // at a finer one (an irrational value is never exactly at a range's end).
    long long largest = LLONG_MIN;
    // A logarithm of a prime below 2^64 is below 2^6.
    const auto bound = [&largest](mpq_srcptr q, int piPower, bool log) {
        if (mpq_sgn(q) == 0)
            return;
        const auto exponent = static_cast<long long>(mpz_sizeinbase(mpq_numref(q), 2)) -
                              static_cast<long long>(mpz_sizeinbase(mpq_denref(q), 2)) + 1 +
                              static_cast<long long>(sizeof(unsigned long) * CHAR_BIT / 2) +
                              2LL * std::abs(piPower) + (log ? 6 : 0);
        largest = std::max(largest, exponent);
    };
    bound(x.rational(), 0, false);
    for (const Term &term : x.terms())
        bound(term.coefficient.get_mpq_t(), term.piPower, bool(term.log));
    // The sum lies below 2^(largest + room) (2^8 > mostTerms + 1 terms); 2^3 < 10 < 2^4.
    const long long room = 8;
    if (largest + room <= 3 * rangeDecades)
        return Refusal::none; // below the upper end
    Number approximation = x;
    Interval value(x.precision());
    boundsOf(x, value.i);
    mpfi_swap(approximation.makeApproximate(), value.i);
    return settleApproximate(approximation);
}

// The sign of a value, where its exact value or its interval settles it; nothing where the
// interval holds zero (an exact irrational value is never zero, but its interval at this
// precision may not tell its side).
std::optional<int> decideSign(const Number &x)
{
    if (x.isRational())
        return mpq_sgn(x.rational());
    Interval value(x.precision());
    boundsOf(x, value.i);
    return signOf(value.i);
}

// Whether a value is a whole number: an exact value by its form (an irrational one never is),
// an interval only where it holds no whole number.
enum class Wholeness
{
    whole,
    notWhole,
    undecided,
};

Wholeness decideWhole(const Number &x)
{
    if (x.isRational())
        return mpz_cmp_ui(mpq_denref(x.rational()), 1) == 0 ? Wholeness::whole
                                                            : Wholeness::notWhole;
    if (x.isExact())
        return Wholeness::notWhole;
    return holdsNoWhole(x.bounds()) ? Wholeness::notWhole : Wholeness::undecided;
}

// x := operation(x, y) on intervals, at the finer of the two precisions.
template <typename Operation> Refusal approximately(Number &x, const Number &y, Operation operation)
{
    const mpfr_prec_t precision = std::max(x.precision(), y.precision());
    Interval left(precision);
    Interval right(precision);
    boundsOf(x, left.i);
    boundsOf(y, right.i);
    x.setPrecision(precision);
    operation(x.makeApproximate(), left.i, right.i);
    return settleApproximate(x);
}

// x := function(x) on its interval.
template <typename Function> Refusal approximately(Number &x, Function function)
{
    Interval argument(x.precision());
    boundsOf(x, argument.i);
    function(x.makeApproximate(), argument.i);
    return settleApproximate(x);
}

Terms termsOf(const Number &x)
{
    return allTerms(x.rational(), x.terms());
}

// x := the sum of the terms, like ones collected.
Refusal setSum(Number &x, Terms terms)
{
    Rational rational;
    Terms merged = collectTerms(std::move(terms), rational.q);
    x.setTerms(rational.q, std::move(merged));
    return settleExact(x);
}

// x := x · y for exact values, nothing when a product leaves the exact forms.
std::optional<Refusal> multiplyExactly(Number &x, const Number &y)
{
    const Terms left = termsOf(x);
    const Terms right = termsOf(y);
    if (left.size() * right.size() > mostTerms * mostTerms)
        return std::nullopt;
    Terms products;
    products.reserve(left.size() * right.size());
    for (const Term &a : left) {
        for (const Term &b : right) {
            products.emplace_back();
            if (!multiplyTerms(a, b, products.back()))
                return std::nullopt;
        }
    }
    return setSum(x, std::move(products));
}

// 1 / y for an exact y of one term, nothing otherwise.
std::optional<Term> inverse(const Number &y)
{
    const Terms terms = termsOf(y);
    if (terms.size() != 1)
        return std::nullopt;
    if (terms.front().log)
        return std::nullopt;
    return inverseTerm(terms.front());
}

bool holdsLogarithm(const Number &x)
{
    return x.isExact() && std::any_of(x.terms().begin(), x.terms().end(),
                                      [](const Term &term) { return bool(term.log); });
}

// x := x / y for exact values where y holds a logarithm and x is a rational multiple of y
// (lg 8 / lg 2 = 3, (2 - 2 lg 2) / (1 - lg 2) = 2: a change of base); nothing otherwise, as no
// exact form holds the inverse of a logarithm.
std::optional<Refusal> divideProportional(Number &x, const Number &y)
{
    const std::optional<mpq_class> ratio =
        proportion(x.rational(), x.terms(), y.rational(), y.terms());
    if (!ratio)
        return std::nullopt;
    x.setRational(ratio->get_mpq_t());
    return settleExact(x);
}

// x := x / y for exact values and y not zero: by one term's inverse, or, for y = u + v with
// the same power of π in both, by (u - v) / (u² - v²), whose denominator is one term.
std::optional<Refusal> divideExactly(Number &x, const Number &y)
{
    if (holdsLogarithm(y))
        return divideProportional(x, y);
    Number divisor = y;
    Terms terms = termsOf(y);
    if (terms.size() == 2 && terms[0].piPower == terms[1].piPower) {
        Number conjugate(y.precision());
        terms[1].coefficient = -terms[1].coefficient;
        if (setSum(conjugate, terms) != Refusal::none || !conjugate.isExact())
            return std::nullopt;
        // Where x times the conjugate leaves the exact forms, x / y is left to intervals.
        const std::optional<Refusal> numerator = multiplyExactly(x, conjugate);
        if (!numerator || *numerator != Refusal::none || !x.isExact())
            return std::nullopt;
        const std::optional<Refusal> denominator = multiplyExactly(divisor, conjugate);
        if (!denominator || *denominator != Refusal::none || !divisor.isExact())
            return std::nullopt;
    }
    const std::optional<Term> reciprocal = inverse(divisor);
    if (!reciprocal || std::abs(reciprocal->piPower) > mostPiPower)
        return std::nullopt;
    Number factor(y.precision());
    Rational zero;
    factor.setTerms(zero.q, {*reciprocal});
    if (reciprocal->radicand == 1 && reciprocal->piPower == 0)
        factor.setRational(reciprocal->coefficient.get_mpq_t());
    return multiplyExactly(x, factor);
}

// Whether two exact values are equal: their forms are unique.
bool equalExactly(const Number &x, const Number &y)
{
    return x.isExact() && y.isExact() &&
           equalForms(x.rational(), x.terms(), y.rational(), y.terms());
}

// x := x · q for an exact x and a rational q that is not zero: each coefficient scaled in place,
// the order of the terms unchanged.
Refusal scaleExactly(Number &x, mpq_srcptr q)
{
    mpq_mul(x.writableRational(), x.rational(), q);
    for (Term &term : x.writableTerms())
        mpq_mul(term.coefficient.get_mpq_t(), term.coefficient.get_mpq_t(), q);
    return settleExact(x);
}

} // namespace

Number::Number(mpfr_prec_t precision) : m_precision(precision)
{
    mpq_init(m_rational);
    std::memset(m_bounds, 0, sizeof m_bounds); // swapped by a move before its first use
}

Number::Number(const Number &other) : Number(other.m_precision)
{
    *this = other;
}

Number::Number(Number &&other) noexcept : Number(other.m_precision)
{
    *this = std::move(other);
}

Number &Number::operator=(Number &&other) noexcept
{
    other.checkInvariant();
    // The storage changes hands: GMP's and MPFR's numbers own their limbs through a pointer.
    mpq_swap(m_rational, other.m_rational);
    m_terms.swap(other.m_terms);
    std::swap(m_bounds[0], other.m_bounds[0]);
    std::swap(m_precision, other.m_precision);
    std::swap(m_exact, other.m_exact);
    std::swap(m_hasBounds, other.m_hasBounds);
    return *this;
}

Number &Number::operator=(const Number &other)
{
    if (this == &other)
        return *this;
    other.checkInvariant();
    m_precision = other.m_precision;
    if (other.m_exact) {
        mpq_set(m_rational, other.m_rational);
        m_terms = other.m_terms;
        m_exact = true;
    } else {
        mpfi_ptr b = makeApproximate();
        if (mpfi_get_prec(b) != mpfi_get_prec(other.m_bounds))
            mpfi_set_prec(b, mpfi_get_prec(other.m_bounds));
        mpfi_set(b, other.m_bounds);
    }
    return *this;
}

Number::~Number()
{
    mpq_clear(m_rational);
    if (m_hasBounds)
        mpfi_clear(m_bounds);
}

bool Number::isZero() const
{
    return m_exact && m_terms.empty() && mpq_sgn(m_rational) == 0;
}

void Number::setRational(mpq_srcptr value)
{
    mpq_set(m_rational, value);
    m_terms.clear();
    m_exact = true;
}

void Number::setTerms(mpq_srcptr rational, std::vector<Term> terms)
{
    mpq_set(m_rational, rational);
    m_terms = std::move(terms);
    m_exact = true;
}

void Number::raisePrecision(mpfr_prec_t precision)
{
    if (precision <= m_precision)
        return;
    if (!m_exact && m_hasBounds) {
        Interval finer(precision);
        mpfi_set(finer.i, m_bounds);
        mpfi_swap(finer.i, m_bounds);
    }
    m_precision = precision;
}

void Number::checkInvariant() const
{
#ifndef NDEBUG
    if (!m_exact) {
        assert(m_hasBounds && mpfi_get_prec(m_bounds) == m_precision && !mpfi_nan_p(m_bounds));
        return;
    }
    assert(isCanonical(m_rational, m_terms));
#endif
}

mpfi_ptr Number::makeApproximate()
{
    if (!m_hasBounds) {
        mpfi_init2(m_bounds, m_precision);
        m_hasBounds = true;
    } else if (mpfi_get_prec(m_bounds) != m_precision) {
        mpfi_set_prec(m_bounds, m_precision);
    }
    m_exact = false;
    m_terms.clear();
    return m_bounds;
}

Refusal add(Number &x, const Number &y)
{
    if (x.isRational() && y.isRational()) {
        mpq_add(x.writableRational(), x.rational(), y.rational());
        return settleExact(x);
    }
    if (x.isExact() && y.isExact()) {
        x.setPrecision(std::max(x.precision(), y.precision()));
        if (y.isRational()) { // the terms of x stay as they are
            mpq_add(x.writableRational(), x.rational(), y.rational());
            return settleExact(x);
        }
        Terms terms = termsOf(x);
        const Terms more = termsOf(y);
        terms.insert(terms.end(), more.begin(), more.end());
        return setSum(x, std::move(terms));
    }
    return approximately(x, y, mpfi_add);
}

Refusal subtract(Number &x, const Number &y)
{
    if (x.isRational() && y.isRational()) {
        mpq_sub(x.writableRational(), x.rational(), y.rational());
        return settleExact(x);
    }
    if (x.isExact() && y.isRational()) {
        x.setPrecision(std::max(x.precision(), y.precision()));
        mpq_sub(x.writableRational(), x.rational(), y.rational());
        return settleExact(x);
    }
    if (x.isExact() && y.isExact()) {
        Number minusY = y;
        negate(minusY);
        return add(x, minusY);
    }
    return approximately(x, y, mpfi_sub);
}

Refusal multiply(Number &x, const Number &y)
{
    if (x.isRational() && y.isRational()) {
        mpq_mul(x.writableRational(), x.rational(), y.rational());
        return settleExact(x);
    }
    if (x.isZero() || y.isZero()) {
        setInteger(x, 0);
        return Refusal::none;
    }
    if (x.isExact() && y.isRational()) {
        x.setPrecision(std::max(x.precision(), y.precision()));
        return scaleExactly(x, y.rational());
    }
    if (x.isExact() && y.isExact()) {
        x.setPrecision(std::max(x.precision(), y.precision()));
        if (const std::optional<Refusal> refusal = multiplyExactly(x, y))
            return *refusal;
    }
    return approximately(x, y, mpfi_mul);
}

Refusal divide(Number &x, const Number &y)
{
    if (y.isZero())
        return Refusal::divisionByZero;
    if (x.isRational() && y.isRational()) {
        mpq_div(x.writableRational(), x.rational(), y.rational());
        return settleExact(x);
    }
    if (!y.isExact() && !decideSign(y))
        return Refusal::undecided; // a divisor that may be zero
    if (x.isZero())
        return Refusal::none;
    if (x.isExact() && y.isRational()) {
        x.setPrecision(std::max(x.precision(), y.precision()));
        Rational reciprocal;
        mpq_inv(reciprocal.q, y.rational());
        return scaleExactly(x, reciprocal.q);
    }
    if (y.isExact() && x.isExact()) {
        x.setPrecision(std::max(x.precision(), y.precision()));
        Number quotient = x;
        if (const std::optional<Refusal> refusal = divideExactly(quotient, y)) {
            x = std::move(quotient);
            return *refusal;
        }
    }
    return approximately(x, y, mpfi_div);
}

void negate(Number &x)
{
    if (x.isExact()) {
        mpq_neg(x.writableRational(), x.rational());
        std::vector<Term> terms = x.terms();
        for (Term &term : terms)
            term.coefficient = -term.coefficient;
        Rational rational;
        mpq_set(rational.q, x.rational());
        x.setTerms(rational.q, std::move(terms));
    } else {
        mpfi_neg(x.makeApproximate(), x.bounds());
    }
}

Refusal absolute(Number &x)
{
    if (x.isRational()) {
        mpq_abs(x.writableRational(), x.rational());
    } else if (x.isExact()) {
        const std::optional<int> sign = decideSign(x);
        if (!sign)
            return Refusal::undecided;
        if (*sign < 0)
            negate(x);
    } else {
        mpfi_abs(x.makeApproximate(), x.bounds());
    }
    return Refusal::none;
}

Refusal percent(Number &x)
{
    Number hundred(x.precision());
    setInteger(hundred, 100);
    return divide(x, hundred);
}

namespace {

// x^k for an approximate or outgrown x and a whole k, which is not zero (wholePower); `sign` is
// x's sign where known.
Refusal approximatePower(Number &x, mpz_srcptr k, std::optional<int> sign)
{
    Interval power(x.precision());
    boundsOf(x, power.i);
    wholePower(power.i, k, sign);
    mpfi_swap(x.makeApproximate(), power.i);
    return settleApproximate(x);
}

// x := x^n for an exact irrational x and a whole n > 0, by repeated squaring of exact values.
Refusal exactPower(Number &x, unsigned long n)
{
    Number result(x.precision());
    setInteger(result, 1);
    Number square = x;
    for (; n != 0; n >>= 1) {
        if (n & 1) {
            if (const Refusal refusal = multiply(result, square); refusal != Refusal::none)
                return refusal;
        }
        if (n > 1) {
            const Number factor = square;
            if (const Refusal refusal = multiply(square, factor); refusal != Refusal::none)
                return refusal;
        }
    }
    x = std::move(result);
    return Refusal::none;
}

// x := x^k for a whole k. The base's sign is asked only where the power needs it: for k < 0
// (a divisor that may be zero), never for an exact irrational base (which is never zero).
Refusal raiseWhole(Number &x, mpz_srcptr k)
{
    if (mpz_sgn(k) == 0) {
        setInteger(x, 1); // 0^0 too
        return Refusal::none;
    }
    if (x.isRational()) {
        mpq_srcptr v = x.rational();
        if (mpq_sgn(v) == 0) // 0^k: zero, or no value for k < 0
            return mpz_sgn(k) > 0 ? Refusal::none : Refusal::divisionByZero;
        if (mpz_cmpabs_ui(mpq_numref(v), 1) == 0 && mpz_cmp_ui(mpq_denref(v), 1) == 0) {
            setInteger(x, mpq_sgn(v) < 0 && mpz_odd_p(k) ? -1 : 1);
            return Refusal::none;
        }
        // A power whose size certainly exceeds exactBits is not computed: each of the n factors
        // adds at least bits - 1 to numerator and denominator.
        const unsigned long n = mpz_get_ui(k); // the magnitude
        const std::size_t leastGrowth = bits(v) - 2;
        if (mpz_cmpabs_ui(k, exactBits) <= 0 && leastGrowth * n <= exactBits) {
            if (mpz_sgn(k) < 0)
                mpq_inv(x.writableRational(), x.rational());
            mpz_pow_ui(mpq_numref(x.writableRational()), mpq_numref(x.rational()), n);
            mpz_pow_ui(mpq_denref(x.writableRational()), mpq_denref(x.rational()), n);
            return settleExact(x);
        }
        return approximatePower(x, k, mpq_sgn(v));
    }
    if (x.isExact() && mpz_cmpabs_ui(k, exactBits) <= 0) {
        if (const Refusal refusal = exactPower(x, mpz_get_ui(k)); refusal != Refusal::none)
            return refusal;
        if (mpz_sgn(k) > 0)
            return Refusal::none;
        Number one(x.precision());
        setInteger(one, 1);
        const Refusal refusal = divide(one, x);
        x = std::move(one);
        return refusal;
    }
    const std::optional<int> sign = decideSign(x);
    if (!sign && mpz_sgn(k) < 0)
        return Refusal::undecided; // a divisor that may be zero
    return approximatePower(x, k, sign);
}

// x := √x for a positive rational x, exactly where its square-free part is found:
// √(a/b) = √(ab) / b = s √r / b.
bool exactSquareRoot(Number &x)
{
    Rational root;
    if (exactRoot(x.rational(), 2, root.q)) {
        x.setRational(root.q);
        return true;
    }
    std::optional<Term> term = squareRootTerm(x.rational());
    if (!term)
        return false;
    Rational zero;
    x.setTerms(zero.q, {std::move(*term)});
    return true;
}

} // namespace

namespace {

// x := x^y for a power of ten x > 0 and an exponent y that is a sum of a rational and rational
// multiples of common logarithms: 10^(a + Σ q lg p) = 10^a · Π p^q, each factor exact where its
// root is (10^(lg 2) = 2, 100^(lg 3 / 2) = 3); nothing for any other x or y.
std::optional<Refusal> raiseToLogarithm(Number &x, const Number &y)
{
    if (!x.isRational() || !holdsLogarithm(y) || mpq_sgn(x.rational()) <= 0)
        return std::nullopt;
    for (const Term &term : y.terms()) {
        if (term.radicand != 1 || term.log.base != LogBase::common)
            return std::nullopt;
    }
    const std::optional<LogarithmForm> decades =
        logarithmOf(mpq_class(x.rational()), LogBase::common);
    if (!decades || !decades->multiples.empty())
        return std::nullopt; // no power of ten
    const mpq_class &m = decades->rational;
    Number result(std::max(x.precision(), y.precision()));
    setInteger(result, 1);
    const auto times = [&](unsigned long base, const mpq_class &exponent) {
        Number factor(result.precision());
        Number power(result.precision());
        setInteger(factor, long(base));
        power.setRational(exponent.get_mpq_t());
        if (const Refusal refusal = raise(factor, power); refusal != Refusal::none)
            return refusal;
        return multiply(result, factor);
    };
    if (const Refusal refusal = times(10, m * mpq_class(y.rational())); refusal != Refusal::none)
        return refusal;
    for (const Term &term : y.terms()) {
        if (const Refusal refusal = times(term.log.prime, m * term.coefficient);
            refusal != Refusal::none)
            return refusal;
    }
    x = std::move(result);
    return Refusal::none;
}

} // namespace

Refusal raise(Number &x, int exponent)
{
    Whole k;
    mpz_set_si(k.z, exponent);
    return raiseWhole(x, k.z);
}

// x^y asks only what its value needs: a whole exponent known from its exact value is a whole
// power, whatever the base; a positive base has a power for every exponent and needs no
// decision on the exponent; only a base that may be negative needs to know whether its exponent
// is whole, and a zero base the exponent's sign.
Refusal raise(Number &x, const Number &y)
{
    if (y.isRational() && mpz_cmp_ui(mpq_denref(y.rational()), 1) == 0)
        return raiseWhole(x, mpq_numref(y.rational()));
    const std::optional<int> sign = decideSign(x);
    if (sign == 0) {
        const std::optional<int> exponentSign = decideSign(y);
        if (!exponentSign)
            return Refusal::undecided;
        return *exponentSign > 0 ? Refusal::none : Refusal::divisionByZero;
    }
    if (sign != 1) {
        // Past here the exponent is known to be no whole number, or not known to be one.
        if (decideWhole(y) == Wholeness::undecided || !sign)
            return Refusal::undecided;
        return Refusal::domain; // a negative base has no real power of a fraction
    }
    if (const std::optional<Refusal> refusal = raiseToLogarithm(x, y))
        return *refusal;
    if (x.isRational() && y.isRational()) {
        mpq_srcptr e = y.rational();
        if (mpz_cmp_ui(mpq_denref(e), 2) == 0) {
            Number root = x;
            if (exactSquareRoot(root)) {
                x = root;
                return raiseWhole(x, mpq_numref(e));
            }
        }
        if (mpz_cmp_ui(mpq_denref(e), mostRootDegree) <= 0) {
            Rational root;
            if (exactRoot(x.rational(), mpz_get_ui(mpq_denref(e)), root.q)) {
                x.setRational(root.q);
                return raiseWhole(x, mpq_numref(e));
            }
        }
    }
    const mpfr_prec_t precision = std::max(x.precision(), y.precision());
    Interval power(precision);
    Interval e(precision);
    boundsOf(x, power.i);
    boundsOf(y, e.i);
    mpfi_log(power.i, power.i);
    mpfi_mul(power.i, power.i, e.i);
    mpfi_exp(power.i, power.i);
    x.setPrecision(precision);
    mpfi_swap(x.makeApproximate(), power.i);
    return settleApproximate(x);
}

// The greatest whole number whose factorial is taken: 1000! is about 4e2567, well inside the
// range, and takes microseconds.
constexpr unsigned long mostFactorial = 1000;

// The range 0 to mostFactorial is asked before wholeness, which an interval may leave open while
// it lies certainly outside: (sin(1)*1e9000)! is outside the domain.
Refusal factorial(Number &x)
{
    if (!x.isRational()) {
        Interval bounds(x.precision());
        boundsOf(x, bounds.i);
        if (mpfi_cmp_ui(bounds.i, mostFactorial) > 0 || mpfi_is_strictly_neg(bounds.i))
            return Refusal::domain;
    }
    const Wholeness wholeness = decideWhole(x);
    if (wholeness == Wholeness::undecided)
        return Refusal::undecided;
    if (wholeness == Wholeness::notWhole)
        return Refusal::domain;
    mpq_srcptr v = x.rational();
    if (mpq_sgn(v) < 0 || mpz_cmp_ui(mpq_numref(v), mostFactorial) > 0)
        return Refusal::domain;
    mpz_fac_ui(mpq_numref(x.writableRational()), mpz_get_ui(mpq_numref(v)));
    return settleExact(x);
}

Refusal squareRoot(Number &x)
{
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign < 0)
        return Refusal::domain;
    if (x.isRational() && exactSquareRoot(x))
        return settleExact(x);
    return approximately(x, mpfi_sqrt);
}

Refusal cubeRoot(Number &x)
{
    if (x.isRational()) {
        Rational root;
        if (exactRoot(x.rational(), 3, root.q)) {
            x.setRational(root.q);
            return Refusal::none;
        }
    }
    return approximately(x, mpfi_cbrt);
}

namespace {

// x := log_base(x) for a positive x that is a rational or q·√r, where the primes of q and r are
// found: lg 1000 = 3, lg 2.5 = 1 - 2 lg 2, ln(√2) = ln 2 / 2; nothing otherwise.
std::optional<Refusal> exactLogarithm(Number &x, LogBase base)
{
    mpq_class argument;
    unsigned long radicand = 1;
    if (x.isRational()) {
        argument = mpq_class(x.rational());
    } else if (x.isExact() && x.terms().size() == 1 && mpq_sgn(x.rational()) == 0 &&
               x.terms().front().piPower == 0 && !x.terms().front().log) {
        argument = x.terms().front().coefficient;
        radicand = x.terms().front().radicand;
    } else {
        return std::nullopt;
    }
    std::optional<LogarithmForm> form = logarithmOf(argument, base);
    if (!form)
        return std::nullopt;
    if (form->multiples.empty() && radicand == 1) {
        x.setRational(form->rational.get_mpq_t()); // lg 1000, ln 1
        return settleExact(x);
    }
    Terms terms;
    terms.push_back({form->rational, 1, 0, {}});
    for (const auto &[log, multiple] : form->multiples)
        terms.push_back({multiple, 1, 0, log});
    if (radicand != 1) {
        const std::optional<LogarithmForm> root = logarithmOf(mpq_class(radicand), base);
        if (!root)
            return std::nullopt;
        terms.push_back({root->rational / 2, 1, 0, {}});
        for (const auto &[log, multiple] : root->multiples)
            terms.push_back({multiple / 2, 1, 0, log});
    }
    return setSum(x, std::move(terms));
}

} // namespace

Refusal commonLog(Number &x)
{
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign <= 0)
        return Refusal::domain;
    if (const std::optional<Refusal> refusal = exactLogarithm(x, LogBase::common))
        return *refusal;
    return approximately(x, mpfi_log10);
}

Refusal naturalLog(Number &x)
{
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign <= 0)
        return Refusal::domain;
    if (const std::optional<Refusal> refusal = exactLogarithm(x, LogBase::natural))
        return *refusal;
    return approximately(x, mpfi_log);
}

void setPi(Number &x, mpfr_prec_t precision)
{
    Rational zero;
    x.setPrecision(precision);
    x.setTerms(zero.q, {Term{1, 1, 1, {}}});
}

namespace {

// x := function(x in radians), on the interval of x * pi / 180. An interval of a turn or more
// takes every value of the period, without reducing its ends: [-1, 1] for the sine and cosine
// (`boundedByOne`), while the tangent and cotangent pass a pole.
template <typename Function> Refusal ofRadians(Number &x, Function function, bool boundedByOne)
{
    Interval radians(x.precision());
    boundsOf(x, radians.i);
    degreesToRadians(radians.i);
    if (spansTurn(radians.i)) {
        if (!boundedByOne)
            return Refusal::undecided;
        mpfi_interv_si(x.makeApproximate(), -1, 1);
        return Refusal::none;
    }
    function(x.makeApproximate(), radians.i);
    return settleApproximate(x); // unbounded: too close to a pole to tell
}

// x := function(x) in degrees: an inverse function's angle in radians, converted.
template <typename Function> Refusal toDegrees(Number &x, Function function)
{
    Interval angle(x.precision());
    boundsOf(x, angle.i);
    function(angle.i, angle.i);
    radiansToDegrees(angle.i);
    mpfi_swap(x.makeApproximate(), angle.i);
    return settleApproximate(x);
}

// The sines of the angles in [0, 90] that are sums of square roots, each
// (whole + first √firstRadicand + second √secondRadicand) / denominator. sin 36 and sin 72 need
// a root of a root and stay approximations.
struct ExactSine
{
    long degrees;
    long whole;
    long first;
    unsigned long firstRadicand;
    long second;
    unsigned long secondRadicand;
    unsigned long denominator;
};
constexpr ExactSine exactSines[] = {
    {0, 0, 0, 2, 0, 3, 1},  {15, 0, -1, 2, 1, 6, 4}, {18, -1, 1, 5, 0, 2, 4},
    {30, 1, 0, 2, 0, 3, 2}, {45, 0, 1, 2, 0, 3, 2},  {54, 1, 1, 5, 0, 2, 4},
    {60, 0, 1, 3, 0, 2, 2}, {75, 0, 1, 2, 1, 6, 4},  {90, 1, 0, 2, 0, 3, 1},
};

// The sine of a whole number of degrees in [0, 360), where it is exact, built from its row.
std::optional<Number> sineFromRow(long degrees)
{
    const bool negative = degrees >= 180;
    long angle = negative ? degrees - 180 : degrees;
    if (angle > 90)
        angle = 180 - angle;
    for (const ExactSine &row : exactSines) {
        if (row.degrees != angle)
            continue;
        Terms terms;
        const long sign = negative ? -1 : 1;
        const auto share = [&](long count, unsigned long radicand) {
            if (count != 0)
                terms.push_back({mpq_class(sign * count, row.denominator), radicand, 0, {}});
        };
        share(row.whole, 1);
        share(row.first, row.firstRadicand);
        share(row.second, row.secondRadicand);
        for (Term &term : terms)
            term.coefficient.canonicalize();
        Number sine;
        setSum(sine, std::move(terms));
        return sine;
    }
    return std::nullopt;
}

// The exact sines, tangents and cotangents of the whole degrees, built once: a line of
// thousands of tan 15 would otherwise build each from its rows and divide them again.
struct ExactValues
{
    std::vector<std::optional<Number>> sines;      // of [0, 360)
    std::vector<std::optional<Number>> tangents;   // of [0, 180), none at the pole 90
    std::vector<std::optional<Number>> cotangents; // of [0, 180), none at the pole 0
    ExactValues()
    {
        for (long degrees = 0; degrees < 360; ++degrees)
            sines.push_back(sineFromRow(degrees));
        const auto quotient = [](const std::optional<Number> &x, const std::optional<Number> &y) {
            std::optional<Number> ratio;
            if (x && y && !y->isZero()) {
                ratio = *x;
                if (divide(*ratio, *y) != Refusal::none || !ratio->isExact())
                    ratio.reset();
            }
            return ratio;
        };
        for (long degrees = 0; degrees < 180; ++degrees) {
            const std::optional<Number> &sine = sines[std::size_t(degrees)];
            const std::optional<Number> &cosine = sines[std::size_t(degrees + 90)];
            tangents.push_back(quotient(sine, cosine));
            cotangents.push_back(quotient(cosine, sine));
        }
    }
};

const ExactValues &exactValues()
{
    static const ExactValues values;
    return values;
}

// x := one of the exact values, where there is one, at the precision x carries.
bool setExactValue(Number &x, const std::optional<Number> &value)
{
    if (!value)
        return false;
    const mpfr_prec_t precision = x.precision();
    x = *value;
    x.setPrecision(precision);
    return true;
}

std::optional<Number> exactSine(long degrees, mpfr_prec_t precision)
{
    std::optional<Number> sine = exactValues().sines[std::size_t(degrees)];
    if (sine)
        sine->setPrecision(precision);
    return sine;
}

// The sine and cosine of an exact rational angle, those asked for, where they are exact.
struct ExactPair
{
    std::optional<Number> sine;
    std::optional<Number> cosine;
    long degrees = -1; // the reduced angle in whole degrees, or -1
};

ExactPair exactSineCosine(Number &x, bool needSine, bool needCosine)
{
    ExactPair pair;
    if (!x.isRational())
        return pair;
    reduceDegrees(x.writableRational());
    pair.degrees = wholeDegrees(x.rational());
    if (pair.degrees < 0)
        return pair;
    if (needSine)
        pair.sine = exactSine(pair.degrees, x.precision());
    if (needCosine)
        pair.cosine = exactSine((pair.degrees + 90) % 360, x.precision());
    return pair;
}

} // namespace

Refusal sinDegrees(Number &x)
{
    ExactPair pair = exactSineCosine(x, true, false);
    if (pair.sine) {
        x = *pair.sine;
        return Refusal::none;
    }
    return ofRadians(x, mpfi_sin, true);
}

Refusal cosDegrees(Number &x)
{
    ExactPair pair = exactSineCosine(x, false, true);
    if (pair.cosine) {
        x = *pair.cosine;
        return Refusal::none;
    }
    return ofRadians(x, mpfi_cos, true);
}

Refusal tanDegrees(Number &x)
{
    const ExactPair pair = exactSineCosine(x, false, false);
    if (pair.degrees >= 0 && pair.degrees % 180 == 90)
        return Refusal::pole;
    if (pair.degrees >= 0 &&
        setExactValue(x, exactValues().tangents[std::size_t(pair.degrees % 180)]))
        return Refusal::none;
    return ofRadians(x, mpfi_tan, false);
}

Refusal cotDegrees(Number &x)
{
    const ExactPair pair = exactSineCosine(x, false, false);
    if (pair.degrees >= 0 && pair.degrees % 180 == 0)
        return Refusal::pole;
    if (pair.degrees >= 0 &&
        setExactValue(x, exactValues().cotangents[std::size_t(pair.degrees % 180)]))
        return Refusal::none;
    return ofRadians(x, mpfi_cot, false);
}

namespace {

// For arcsin and arccos: domain outside [-1, 1]; an interval that reaches past -1 or 1 cannot
// be decided. An exact irrational value is never ±1, so its interval settles it at a fine
// enough precision.
Refusal checkUnitRange(const Number &x)
{
    if (x.isRational())
        return mpz_cmpabs(mpq_numref(x.rational()), mpq_denref(x.rational())) <= 0
                   ? Refusal::none
                   : Refusal::domain;
    Interval value(x.precision());
    boundsOf(x, value.i);
    return unitRange(value.i);
}

// The angle in (-90, 90] whose value of `function` (sin or tan) is exactly x, if it is one of
// the exact angles.
template <typename Function> std::optional<long> exactAngle(const Number &x, Function function)
{
    if (!x.isExact())
        return std::nullopt;
    for (const ExactSine &row : exactSines) {
        Number angle(x.precision());
        setInteger(angle, row.degrees);
        Number value = angle;
        if (function(value) != Refusal::none || !value.isExact())
            continue;
        if (equalExactly(value, x))
            return row.degrees;
        negate(value);
        if (equalExactly(value, x))
            return -row.degrees;
    }
    return std::nullopt;
}

} // namespace

Refusal arcsinDegrees(Number &x)
{
    if (const Refusal refusal = checkUnitRange(x); refusal != Refusal::none)
        return refusal;
    if (const std::optional<long> degrees = exactAngle(x, sinDegrees)) {
        setInteger(x, *degrees);
        return Refusal::none;
    }
    return toDegrees(x, mpfi_asin);
}

Refusal arccosDegrees(Number &x)
{
    if (const Refusal refusal = checkUnitRange(x); refusal != Refusal::none)
        return refusal;
    // arccos v = 90 - arcsin v
    if (const std::optional<long> degrees = exactAngle(x, sinDegrees)) {
        setInteger(x, 90 - *degrees);
        return Refusal::none;
    }
    return toDegrees(x, mpfi_acos);
}

Refusal arctanDegrees(Number &x)
{
    if (const std::optional<long> degrees = exactAngle(x, tanDegrees)) {
        setInteger(x, *degrees);
        return Refusal::none;
    }
    return toDegrees(x, mpfi_atan);
}

namespace {

// x := the lesser (side -1) or the greater (side 1) of x and y. The one chosen by the sign of
// x - y where the exact value or its interval settles it, exactly as it is; two exact values
// that the interval cannot tell apart at this precision are undecided, so that a finer run
// chooses and the choice stays exact. Otherwise the lesser or greater of each end of the two
// intervals, an interval that holds the value without any decision.
Refusal choose(Number &x, const Number &y, int side)
{
    Number difference = x;
    if (subtract(difference, y) == Refusal::none) {
        const std::optional<int> sign =
            difference.isZero() ? std::optional<int>(0) : decideSign(difference);
        if (sign) {
            const mpfr_prec_t precision = std::max(x.precision(), y.precision());
            if (*sign != 0 && *sign != side)
                x = y;
            x.raisePrecision(precision);
            return Refusal::none;
        }
        if (x.isExact() && y.isExact())
            return Refusal::undecided;
    }
    return approximately(x, y, [side](mpfi_ptr out, mpfi_srcptr a, mpfi_srcptr b) {
        const auto pick = side > 0 ? mpfr_max : mpfr_min;
        pick(&out->left, &a->left, &b->left, MPFR_RNDD);
        pick(&out->right, &a->right, &b->right, MPFR_RNDU);
    });
}

} // namespace

Refusal minimum(Number &x, const Number &y)
{
    return choose(x, y, -1);
}

Refusal maximum(Number &x, const Number &y)
{
    return choose(x, y, 1);
}

Refusal roundToPlaces(Number &x, const Number &places)
{
    // The places: a whole number, known to be one or certainly none.
    long count = 0;
    if (places.isRational()) {
        mpq_srcptr n = places.rational();
        if (mpz_cmp_ui(mpq_denref(n), 1) != 0 || mpz_cmpabs_ui(mpq_numref(n), mostRoundPlaces) > 0)
            return Refusal::domain;
        count = mpz_get_si(mpq_numref(n));
    } else {
        Interval bounds(places.precision());
        boundsOf(places, bounds.i);
        Real least(places.precision());
        mpfi_mig(least.r, bounds.i);
        if (places.isExact() || mpfr_cmp_ui(least.r, mostRoundPlaces) > 0 ||
            decideWhole(places) == Wholeness::notWhole)
            return Refusal::domain;
        return Refusal::undecided;
    }
    Rational rounded;
    if (x.isRational()) {
        roundRational(x.rational(), count, rounded.q);
    } else {
        // Rounding never decreases as the value grows: where both ends of the interval round
        // alike, so does every value between them, and the rounded value is exact. An
        // irrational exact value is never a tie, so a fine enough interval decides it.
        Interval bounds(x.precision());
        boundsOf(x, bounds.i);
        Real end(x.precision());
        Rational value;
        Rational high;
        mpfi_get_left(end.r, bounds.i);
        mpfr_get_q(value.q, end.r);
        roundRational(value.q, count, rounded.q);
        mpfi_get_right(end.r, bounds.i);
        mpfr_get_q(value.q, end.r);
        roundRational(value.q, count, high.q);
        if (!mpq_equal(rounded.q, high.q)) {
            // Ends that round apart: the rounded value lies within half a unit of the last place
            // around the interval, which holds it without a decision (so that round(1e5000π)
            // shows its digits, as 1e5000π does); a finer run narrows it where a decision or a
            // digit needs it, until both ends round alike.
            Rational half;
            mpz_ui_pow_ui(mpq_numref(half.q), 10,
                          static_cast<unsigned long>(count < 0 ? -count : count));
            if (count >= 0)
                mpq_inv(half.q, half.q); // 10^-count
            mpq_div_2exp(half.q, half.q, 1);
            Rational low;
            mpq_neg(low.q, half.q);
            Interval around(x.precision());
            mpfi_interv_q(around.i, low.q, half.q);
            mpfi_add(x.makeApproximate(), bounds.i, around.i);
            x.setPrecision(std::max(x.precision(), places.precision()));
            return settleApproximate(x);
        }
    }
    const mpfr_prec_t precision = std::max(x.precision(), places.precision());
    x.setRational(rounded.q);
    x.setPrecision(precision);
    return settleRationalRange(x);
}

namespace {

// Powers of ten that fit into 64 bits.
constexpr long long mostSmallDecade = 19;
static_assert(sizeof(unsigned long) * CHAR_BIT >= 64);

} // namespace

namespace {

// digits * 10^scale for a scale far below zero, as an interval at x's precision.
Refusal tinyDecimal(Number &x, const std::string &digits, long long scale, bool negative)
{
    decimalInterval(x.makeApproximate(), digits, scale, negative);
    return settleApproximate(x);
}

} // namespace

Refusal fromDecimal(Number &x, const numbertext::DecimalParts &parts, mpfr_prec_t precision)
{
    x.setPrecision(precision);
    // The value is digits * 10^scale, the digits without leading or trailing zeros.
    const std::string_view integerDigits = parts.integerDigits;
    const std::string_view fractionDigits = parts.fractionDigits;
    long long scale = parts.exponent - static_cast<long long>(fractionDigits.size());
    // The significant digits as one run, the leading and trailing zeros left out.
    std::string digits;
    for (const std::string_view run : {integerDigits, fractionDigits}) {
        for (const char c : run) {
            if (digits.empty() && c == '0')
                continue;
            digits.push_back(c);
        }
    }
    while (!digits.empty() && digits.back() == '0') {
        digits.pop_back();
        ++scale;
    }
    if (digits.empty()) {
        setInteger(x, 0);
        return Refusal::none;
    }
    const auto count = static_cast<long long>(digits.size());
    // Outside the range, decided before any exponent of any size is used.
    const long long leadingDecade = scale + count - 1;
    if (leadingDecade >= rangeDecades)
        return Refusal::tooLarge;
    const long long decades = scale < 0 ? -scale : scale;
    // Below 1e-10000 a number is exact where its power of ten fits in exactBits, as a computed
    // value is; else the interval that holds it (1e-1000000000000 as typed).
    if (leadingDecade<-rangeDecades &&double(decades + count) * 3.3219280948873623> double(
            exactBits))
        return tinyDecimal(x, digits, scale, parts.negative);
    if (count <= mostSmallDecade && decades <= mostSmallDecade) {
        // Digits and power of ten are 64-bit whole numbers: the common case, without temporaries.
        unsigned long whole = 0;
        for (const char c : digits)
            whole = whole * 10 + static_cast<unsigned long>(c - '0');
        unsigned long power = 1;
        for (long long i = 0; i < decades; ++i)
            power *= 10;
        if (scale >= 0) {
            mpq_set_ui(x.writableRational(), whole, 1);
            mpz_mul_ui(mpq_numref(x.writableRational()), mpq_numref(x.rational()), power);
        } else {
            const unsigned long common = std::gcd(whole, power);
            mpq_set_ui(x.writableRational(), whole / common, power / common);
        }
        if (parts.negative)
            mpq_neg(x.writableRational(), x.rational());
        x.setExact();
        return Refusal::none;
    }
    // A number as typed is exact whatever its length: the line's length and the range bound it.
    Rational v;
    mpz_set_str(mpq_numref(v.q), digits.c_str(), 10);
    Whole power;
    mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(decades));
    if (scale >= 0)
        mpz_mul(mpq_numref(v.q), mpq_numref(v.q), power.z);
    else
        mpz_set(mpq_denref(v.q), power.z);
    mpq_canonicalize(v.q);
    if (parts.negative)
        mpq_neg(v.q, v.q);
    x.setRational(v.q);
    return Refusal::none;
}

Extent extentOf(const Number &x)
{
    if (!x.isExact())
        return extentOfInterval(x.bounds(), false);
    Interval bounds(extentBits);
    boundsOf(x, bounds.i);
    return extentOfInterval(bounds.i, true);
}

bool shownBeyondRange(const Number &x)
{
    // Most values are told by their size in bits: below 2^(3 * rangeDecades), far below the end.
    constexpr long long fewerBits = 3 * rangeDecades;
    if (x.isRational()) {
        mpq_srcptr v = x.rational();
        if (static_cast<long long>(mpz_sizeinbase(mpq_numref(v), 2)) -
                static_cast<long long>(mpz_sizeinbase(mpq_denref(v), 2)) <
            fewerBits)
            return false;
    } else if (!x.isExact()) {
        const auto small = [](mpfr_srcptr end) {
            return mpfr_zero_p(end) || (mpfr_regular_p(end) && mpfr_get_exp(end) <= fewerBits);
        };
        if (small(&x.bounds()->left) && small(&x.bounds()->right))
            return false;
    }
    const RangeEnds &ends = rangeEnds();
    if (x.isRational()) {
        Rational magnitude;
        mpq_abs(magnitude.q, x.rational());
        return mpq_cmp(magnitude.q, ends.shownHigh.get_mpq_t()) >= 0;
    }
    Interval bounds(x.precision());
    boundsOf(x, bounds.i);
    Real least(mpfi_get_prec(bounds.i));
    mpfi_mig(least.r, bounds.i);
    return mpfr_cmp(least.r, ends.shownHighUp.r) >= 0;
}

std::optional<QString> toText(const Number &x)
{
    if (x.isRational())
        return rationalText(x.rational());
    Interval bounds(x.precision());
    boundsOf(x, bounds.i);
    return intervalText(bounds.i);
}

std::optional<QString> toRoundedText(const Number &x, int places)
{
    if (x.isRational())
        return roundedRationalText(x.rational(), places);
    Interval bounds(x.precision());
    boundsOf(x, bounds.i);
    return roundedIntervalText(bounds.i, places);
}

} // namespace evaluator
