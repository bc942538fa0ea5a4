// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "number.h"

#include <climits>
#include <initializer_list>
#include <numeric>
#include <string>

namespace evaluator {

namespace {

// The running evaluation's precision and whether a decision was left open.
struct Running
{
    int level = 0;
    bool undecided = false;
};
thread_local Running running;

mpfr_prec_t runningBits()
{
    return precisionBits(running.level);
}

bool atHighest()
{
    return running.level == precisionLevels - 1;
}

// An operation that cannot decide at this precision: the evaluation fails and is tried again.
Refusal undecided()
{
    running.undecided = true;
    return Refusal::undecided;
}

// GMP values with their storage, freed on leaving the scope.
struct Rational
{
    mpq_t q;
    Rational() { mpq_init(q); }
    ~Rational() { mpq_clear(q); }
    Rational(const Rational &) = delete;
    Rational &operator=(const Rational &) = delete;
};

struct Whole
{
    mpz_t z;
    Whole() { mpz_init(z); }
    ~Whole() { mpz_clear(z); }
    Whole(const Whole &) = delete;
    Whole &operator=(const Whole &) = delete;
};

struct Interval
{
    mpfi_t i;
    Interval() { mpfi_init2(i, runningBits()); }
    ~Interval() { mpfi_clear(i); }
    Interval(const Interval &) = delete;
    Interval &operator=(const Interval &) = delete;
};

struct Real
{
    mpfr_t r;
    explicit Real(mpfr_prec_t bits) { mpfr_init2(r, bits); }
    ~Real() { mpfr_clear(r); }
    Real(const Real &) = delete;
    Real &operator=(const Real &) = delete;
};

// The range's ends at the running precision, as binary numbers rounded outward and inward.
struct RangeEnds
{
    Real high{precisionBits(precisionLevels - 1)};
    Real low{precisionBits(precisionLevels - 1)};
    RangeEnds()
    {
        mpfr_ui_pow_ui(high.r, 10, rangeDecades, MPFR_RNDN);
        mpfr_ui_div(low.r, 1, high.r, MPFR_RNDN);
    }
};

const RangeEnds &rangeEnds()
{
    static const RangeEnds ends;
    return ends;
}

std::size_t bits(mpq_srcptr v)
{
    return mpz_sizeinbase(mpq_numref(v), 2) + mpz_sizeinbase(mpq_denref(v), 2);
}

// The interval of a number, exact or not, at the running precision.
void boundsOf(const Number &x, mpfi_ptr out)
{
    if (x.isExact())
        mpfi_set_q(out, x.rational());
    else
        mpfi_set(out, x.bounds());
}

// After an operation on an approximate value: false for an interval with no number in it or
// above the range; an interval below the range becomes zero. An interval that reaches over the
// range's upper end is undecided, and at the highest precision fails.
Refusal settleApproximate(Number &x)
{
    mpfi_srcptr b = x.bounds();
    if (mpfi_nan_p(b))
        return Refusal::domain;
    const RangeEnds &ends = rangeEnds();
    Real magnitude(mpfi_get_prec(b));
    mpfi_mig(magnitude.r, b);
    if (mpfr_cmp(magnitude.r, ends.high.r) >= 0)
        return Refusal::tooLarge;
    mpfi_mag(magnitude.r, b);
    if (mpfr_cmp(magnitude.r, ends.low.r) < 0) {
        Rational zero;
        x.setRational(zero.q);
        return Refusal::none;
    }
    if (mpfr_cmp(magnitude.r, ends.high.r) >= 0)
        return atHighest() ? Refusal::undecided : undecided();
    return Refusal::none;
}

// After an operation on exact values: a value that outgrows exactBits is approximated.
Refusal settleExact(Number &x)
{
    // Counted in whole limbs, which GMP keeps at hand.
    mpq_srcptr v = x.rational();
    if (mpz_size(mpq_numref(v)) + mpz_size(mpq_denref(v)) <= exactBits / GMP_NUMB_BITS)
        return Refusal::none;
    Rational value;
    mpq_set(value.q, x.rational());
    mpfi_set_q(x.approximate(), value.q);
    return settleApproximate(x);
}

// The sign of a value, decided on its exact value or its interval. An interval that holds zero
// is undecided, and at the highest precision counts as zero (the value becomes exactly zero).
std::optional<int> decideSign(Number &x)
{
    if (x.isExact())
        return mpq_sgn(x.rational());
    if (mpfi_is_strictly_pos(x.bounds()))
        return 1;
    if (mpfi_is_strictly_neg(x.bounds()))
        return -1;
    if (!atHighest()) {
        undecided();
        return std::nullopt;
    }
    Rational zero;
    x.setRational(zero.q);
    return 0;
}

// Whether a value is a whole number. An interval that holds one whole number and is narrow
// enough to hold no other is undecided, and at the highest precision counts as that number
// (the value becomes exactly it).
enum class Wholeness
{
    whole,
    notWhole,
    undecided,
};

Wholeness decideWhole(Number &x)
{
    if (x.isExact())
        return mpz_cmp_ui(mpq_denref(x.rational()), 1) == 0 ? Wholeness::whole
                                                            : Wholeness::notWhole;
    Real end(mpfi_get_prec(x.bounds()));
    Whole below;
    Whole above;
    mpfi_get_left(end.r, x.bounds());
    if (!mpfr_number_p(end.r))
        return atHighest() ? Wholeness::notWhole : (undecided(), Wholeness::undecided);
    mpfr_get_z(below.z, end.r, MPFR_RNDU); // the least whole number not below the interval
    mpfi_get_right(end.r, x.bounds());
    if (!mpfr_number_p(end.r))
        return atHighest() ? Wholeness::notWhole : (undecided(), Wholeness::undecided);
    mpfr_get_z(above.z, end.r, MPFR_RNDD); // the greatest not above it
    if (mpz_cmp(below.z, above.z) > 0)
        return Wholeness::notWhole;
    if (!atHighest() || mpz_cmp(below.z, above.z) != 0) {
        undecided();
        return Wholeness::undecided;
    }
    Rational value;
    mpq_set_z(value.q, below.z);
    x.setRational(value.q);
    return Wholeness::whole;
}

// x := operation(x, y) on intervals, for operands of which at least one is approximate.
template <typename Operation> Refusal approximately(Number &x, const Number &y, Operation operation)
{
    Interval left;
    Interval right;
    boundsOf(x, left.i);
    boundsOf(y, right.i);
    operation(x.approximate(), left.i, right.i);
    return settleApproximate(x);
}

// x := function(x) on its interval.
template <typename Function> Refusal approximately(Number &x, Function function)
{
    Interval argument;
    boundsOf(x, argument.i);
    function(x.approximate(), argument.i);
    return settleApproximate(x);
}

void setInteger(Number &x, long value)
{
    Rational v;
    mpq_set_si(v.q, value, 1);
    x.setRational(v.q);
}

void setFraction(Number &x, long numerator, unsigned long denominator)
{
    Rational v;
    mpq_set_si(v.q, numerator, denominator);
    mpq_canonicalize(v.q);
    x.setRational(v.q);
}

} // namespace

Precision::Precision(int level) : m_level(level)
{
    running = {level, false};
}

Precision::~Precision()
{
    running = {};
}

bool Precision::undecided() const
{
    return running.undecided;
}

Number::Number()
{
    mpq_init(m_rational);
}

Number::Number(const Number &other) : Number()
{
    *this = other;
}

Number &Number::operator=(const Number &other)
{
    if (this == &other)
        return *this;
    if (other.m_exact) {
        setRational(other.m_rational);
    } else {
        mpfi_ptr b = approximate();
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
    return m_exact && mpq_sgn(m_rational) == 0;
}

void Number::setRational(mpq_srcptr value)
{
    mpq_set(m_rational, value);
    m_exact = true;
}

mpfi_ptr Number::approximate()
{
    if (!m_hasBounds) {
        mpfi_init2(m_bounds, runningBits());
        m_hasBounds = true;
    } else if (mpfi_get_prec(m_bounds) != runningBits()) {
        mpfi_set_prec(m_bounds, runningBits());
    }
    m_exact = false;
    return m_bounds;
}

Refusal add(Number &x, const Number &y)
{
    if (x.isExact() && y.isExact()) {
        mpq_add(x.rational(), x.rational(), y.rational());
        return settleExact(x);
    }
    return approximately(x, y, mpfi_add);
}

Refusal subtract(Number &x, const Number &y)
{
    if (x.isExact() && y.isExact()) {
        mpq_sub(x.rational(), x.rational(), y.rational());
        return settleExact(x);
    }
    return approximately(x, y, mpfi_sub);
}

Refusal multiply(Number &x, const Number &y)
{
    if (x.isExact() && y.isExact()) {
        mpq_mul(x.rational(), x.rational(), y.rational());
        return settleExact(x);
    }
    if (x.isZero() || y.isZero()) {
        setInteger(x, 0);
        return Refusal::none;
    }
    return approximately(x, y, mpfi_mul);
}

Refusal divide(Number &x, const Number &y)
{
    if (y.isExact()) {
        if (mpq_sgn(y.rational()) == 0)
            return Refusal::divisionByZero;
        if (x.isExact()) {
            mpq_div(x.rational(), x.rational(), y.rational());
            return settleExact(x);
        }
        return approximately(x, y, mpfi_div);
    }
    Number divisor = y;
    const std::optional<int> sign = decideSign(divisor);
    if (!sign)
        return Refusal::undecided;
    if (*sign == 0)
        return Refusal::divisionByZero;
    if (x.isZero())
        return Refusal::none;
    return approximately(x, divisor, mpfi_div);
}

void negate(Number &x)
{
    if (x.isExact())
        mpq_neg(x.rational(), x.rational());
    else
        mpfi_neg(x.approximate(), x.bounds());
}

Refusal absolute(Number &x)
{
    if (x.isExact())
        mpq_abs(x.rational(), x.rational());
    else
        mpfi_abs(x.approximate(), x.bounds());
    return Refusal::none;
}

Refusal percent(Number &x)
{
    if (x.isExact()) {
        Rational hundred;
        mpq_set_ui(hundred.q, 100, 1);
        mpq_div(x.rational(), x.rational(), hundred.q);
        return settleExact(x);
    }
    mpfi_div_ui(x.approximate(), x.bounds(), 100);
    return settleApproximate(x);
}

namespace {

// |x|^k for an approximate or outgrown x that is not zero, with the sign (-1)^k for a negative
// x: by repeated squaring where k is small enough, otherwise as exp(k ln |x|).
Refusal approximatePower(Number &x, mpz_srcptr k, bool negativeBase)
{
    Interval power;
    boundsOf(x, power.i);
    mpfi_abs(power.i, power.i);
    if (mpz_cmpabs_ui(k, ULONG_MAX) <= 0) {
        Interval square;
        mpfi_swap(square.i, power.i);
        mpfi_set_ui(power.i, 1);
        for (unsigned long n = mpz_get_ui(k); n != 0; n >>= 1) {
            if (n & 1)
                mpfi_mul(power.i, power.i, square.i);
            if (n > 1)
                mpfi_sqr(square.i, square.i);
        }
        if (mpz_sgn(k) < 0)
            mpfi_inv(power.i, power.i);
    } else {
        mpfi_log(power.i, power.i);
        mpfi_mul_z(power.i, power.i, k);
        mpfi_exp(power.i, power.i);
    }
    if (negativeBase && mpz_odd_p(k))
        mpfi_neg(power.i, power.i);
    mpfi_swap(x.approximate(), power.i);
    return settleApproximate(x);
}

// x := x^k for a whole k.
Refusal raiseWhole(Number &x, mpz_srcptr k)
{
    if (mpz_sgn(k) == 0) {
        setInteger(x, 1); // 0^0 too
        return Refusal::none;
    }
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign == 0) // 0^k: zero, or no value for k < 0
        return mpz_sgn(k) > 0 ? Refusal::none : Refusal::divisionByZero;
    if (x.isExact()) {
        mpq_srcptr v = x.rational();
        if (mpz_cmpabs_ui(mpq_numref(v), 1) == 0 && mpz_cmp_ui(mpq_denref(v), 1) == 0) {
            setInteger(x, *sign < 0 && mpz_odd_p(k) ? -1 : 1);
            return Refusal::none;
        }
        // The size of the power is known before it is computed.
        const unsigned long n = mpz_get_ui(k); // the magnitude
        if (mpz_cmpabs_ui(k, exactBits) <= 0 && bits(v) * n <= exactBits + 2) {
            if (mpz_sgn(k) < 0)
                mpq_inv(x.rational(), x.rational());
            mpz_pow_ui(mpq_numref(x.rational()), mpq_numref(x.rational()), n);
            mpz_pow_ui(mpq_denref(x.rational()), mpq_denref(x.rational()), n);
            return settleExact(x);
        }
    }
    return approximatePower(x, k, *sign < 0);
}

// Whether the exact value v is a perfect nth power of a rational; its root goes to `root`.
bool exactRoot(mpq_srcptr v, unsigned long n, mpq_ptr root)
{
    if (mpq_sgn(v) < 0 && n % 2 == 0)
        return false;
    Whole numerator;
    Whole denominator;
    if (!mpz_root(numerator.z, mpq_numref(v), n) || !mpz_root(denominator.z, mpq_denref(v), n))
        return false;
    mpz_set(mpq_numref(root), numerator.z);
    mpz_set(mpq_denref(root), denominator.z);
    return true; // already in lowest terms, as v is
}

// The smallest denominator of an exponent tried for an exact root: 4^0.5 = 2, 27^(1/3) = 3.
constexpr unsigned long mostRootDegree = 64;

} // namespace

Refusal raise(Number &x, int exponent)
{
    Whole k;
    mpz_set_si(k.z, exponent);
    return raiseWhole(x, k.z);
}

Refusal raise(Number &x, const Number &y)
{
    Number exponent = y;
    const Wholeness wholeness = decideWhole(exponent);
    if (wholeness == Wholeness::undecided)
        return Refusal::undecided;
    if (wholeness == Wholeness::whole)
        return raiseWhole(x, mpq_numref(exponent.rational()));
    // An exponent that is no whole number: a negative base has no real power.
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign < 0)
        return Refusal::domain;
    if (*sign == 0) {
        const std::optional<int> exponentSign = decideSign(exponent);
        if (!exponentSign)
            return Refusal::undecided;
        return *exponentSign > 0 ? Refusal::none : Refusal::divisionByZero;
    }
    if (x.isExact() && exponent.isExact() &&
        mpz_cmp_ui(mpq_denref(exponent.rational()), mostRootDegree) <= 0) {
        Rational root;
        if (exactRoot(x.rational(), mpz_get_ui(mpq_denref(exponent.rational())), root.q)) {
            x.setRational(root.q);
            return raiseWhole(x, mpq_numref(exponent.rational()));
        }
    }
    Interval power;
    Interval e;
    boundsOf(x, power.i);
    boundsOf(exponent, e.i);
    mpfi_log(power.i, power.i);
    mpfi_mul(power.i, power.i, e.i);
    mpfi_exp(power.i, power.i);
    mpfi_swap(x.approximate(), power.i);
    return settleApproximate(x);
}

// The greatest whole number whose factorial is taken.
constexpr unsigned long mostFactorial = 1000;

Refusal factorial(Number &x)
{
    const Wholeness wholeness = decideWhole(x);
    if (wholeness == Wholeness::undecided)
        return Refusal::undecided;
    if (wholeness == Wholeness::notWhole)
        return Refusal::domain;
    mpq_srcptr v = x.rational();
    if (mpq_sgn(v) < 0 || mpz_cmp_ui(mpq_numref(v), mostFactorial) > 0)
        return Refusal::domain;
    mpz_fac_ui(mpq_numref(x.rational()), mpz_get_ui(mpq_numref(v)));
    return settleExact(x);
}

Refusal squareRoot(Number &x)
{
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign < 0)
        return Refusal::domain;
    if (x.isExact()) {
        Rational root;
        if (exactRoot(x.rational(), 2, root.q)) {
            x.setRational(root.q);
            return Refusal::none;
        }
    }
    return approximately(x, mpfi_sqrt);
}

Refusal cubeRoot(Number &x)
{
    if (x.isExact()) {
        Rational root;
        if (exactRoot(x.rational(), 3, root.q)) {
            x.setRational(root.q);
            return Refusal::none;
        }
    }
    return approximately(x, mpfi_cbrt);
}

Refusal commonLog(Number &x)
{
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign <= 0)
        return Refusal::domain;
    if (x.isExact()) {
        // A power of ten: its numerator or its denominator is 1, the other 10^n.
        mpq_srcptr v = x.rational();
        const bool whole = mpz_cmp_ui(mpq_denref(v), 1) == 0;
        if (whole || mpz_cmp_ui(mpq_numref(v), 1) == 0) {
            Whole rest;
            Whole ten;
            mpz_set_ui(ten.z, 10);
            const auto n =
                static_cast<long>(mpz_remove(rest.z, whole ? mpq_numref(v) : mpq_denref(v), ten.z));
            if (mpz_cmp_ui(rest.z, 1) == 0) {
                setInteger(x, whole ? n : -n);
                return Refusal::none;
            }
        }
    }
    return approximately(x, mpfi_log10);
}

Refusal naturalLog(Number &x)
{
    const std::optional<int> sign = decideSign(x);
    if (!sign)
        return Refusal::undecided;
    if (*sign <= 0)
        return Refusal::domain;
    if (x.isExact() && mpq_cmp_ui(x.rational(), 1, 1) == 0) {
        setInteger(x, 0);
        return Refusal::none;
    }
    return approximately(x, mpfi_log);
}

void setPi(Number &x)
{
    mpfi_const_pi(x.approximate());
}

namespace {

// The angle in degrees, reduced exactly into [0, 360): whole degrees are then compared with
// the angles where a function's value is rational.
void reduceDegrees(mpq_ptr angle)
{
    Whole turns;
    Whole scaled;
    mpz_mul_ui(scaled.z, mpq_denref(angle), 360);
    mpz_fdiv_q(turns.z, mpq_numref(angle), scaled.z);
    mpz_submul(mpq_numref(angle), turns.z, scaled.z);
    mpq_canonicalize(angle);
}

// The reduced exact angle as a whole number of degrees, or -1 when it is no whole number.
long wholeDegrees(mpq_srcptr angle)
{
    return mpz_cmp_ui(mpq_denref(angle), 1) == 0 ? mpz_get_si(mpq_numref(angle)) : -1;
}

// x := function(x in radians), on the interval of x * pi / 180.
template <typename Function> Refusal ofRadians(Number &x, Function function)
{
    Interval radians;
    Interval pi;
    boundsOf(x, radians.i);
    mpfi_const_pi(pi.i);
    mpfi_mul(radians.i, radians.i, pi.i);
    mpfi_div_ui(radians.i, radians.i, 180);
    function(x.approximate(), radians.i);
    if (!mpfi_bounded_p(x.bounds()))
        return atHighest() ? Refusal::undecided : undecided(); // too close to a pole to tell
    return settleApproximate(x);
}

// x := function(x) in degrees: an inverse function's angle in radians, converted.
template <typename Function> Refusal toDegrees(Number &x, Function function)
{
    Interval angle;
    Interval pi;
    boundsOf(x, angle.i);
    function(angle.i, angle.i);
    mpfi_mul_ui(angle.i, angle.i, 180);
    mpfi_const_pi(pi.i);
    mpfi_div(angle.i, angle.i, pi.i);
    mpfi_swap(x.approximate(), angle.i);
    return settleApproximate(x);
}

// For tan and cot: an approximate angle that cannot be told from a multiple of 90 degrees is
// undecided, and at the highest precision counts as that multiple (a pole or a zero).
Refusal settleRightAngle(Number &x)
{
    if (x.isExact())
        return Refusal::none;
    Number quarters = x;
    mpfi_div_ui(quarters.approximate(), x.bounds(), 90);
    const Wholeness wholeness = decideWhole(quarters);
    if (wholeness == Wholeness::undecided)
        return Refusal::undecided;
    if (wholeness == Wholeness::whole) {
        Rational angle;
        mpq_set_ui(angle.q, 90, 1);
        mpq_mul(angle.q, angle.q, quarters.rational());
        x.setRational(angle.q);
    }
    return Refusal::none;
}

// The sine of the reduced angle `degrees` where it is rational: at multiples of 30 with a
// rational sine.
bool rationalSine(long degrees, Number &x)
{
    switch (degrees) {
    case 0:
    case 180:
        setInteger(x, 0);
        return true;
    case 90:
        setInteger(x, 1);
        return true;
    case 270:
        setInteger(x, -1);
        return true;
    case 30:
    case 150:
        setFraction(x, 1, 2);
        return true;
    case 210:
    case 330:
        setFraction(x, -1, 2);
        return true;
    default:
        return false;
    }
}

} // namespace

Refusal sinDegrees(Number &x)
{
    if (x.isExact()) {
        reduceDegrees(x.rational());
        if (rationalSine(wholeDegrees(x.rational()), x))
            return Refusal::none;
    }
    return ofRadians(x, mpfi_sin);
}

Refusal cosDegrees(Number &x)
{
    if (x.isExact()) {
        // cos a = sin(a + 90)
        reduceDegrees(x.rational());
        const long degrees = wholeDegrees(x.rational());
        if (degrees >= 0 && rationalSine((degrees + 90) % 360, x))
            return Refusal::none;
    }
    return ofRadians(x, mpfi_cos);
}

Refusal tanDegrees(Number &x)
{
    if (const Refusal refusal = settleRightAngle(x); refusal != Refusal::none)
        return refusal;
    if (x.isExact()) {
        reduceDegrees(x.rational());
        const long degrees = wholeDegrees(x.rational());
        if (degrees >= 0 && degrees % 90 == 0 && degrees % 180 != 0)
            return Refusal::pole;
        if (degrees >= 0 && degrees % 45 == 0) {
            setInteger(x, degrees % 180 == 0 ? 0 : degrees % 180 == 45 ? 1 : -1);
            return Refusal::none;
        }
    }
    return ofRadians(x, mpfi_tan);
}

Refusal cotDegrees(Number &x)
{
    if (const Refusal refusal = settleRightAngle(x); refusal != Refusal::none)
        return refusal;
    if (x.isExact()) {
        reduceDegrees(x.rational());
        const long degrees = wholeDegrees(x.rational());
        if (degrees >= 0 && degrees % 180 == 0)
            return Refusal::pole;
        if (degrees >= 0 && degrees % 45 == 0) {
            setInteger(x, degrees % 180 == 90 ? 0 : degrees % 180 == 45 ? 1 : -1);
            return Refusal::none;
        }
    }
    return ofRadians(x, mpfi_cot);
}

namespace {

// For arcsin and arccos: false outside [-1, 1]. An approximate argument that cannot be told
// from -1 or 1 is undecided, and at the highest precision counts as it.
Refusal settleUnitRange(Number &x)
{
    if (x.isExact())
        return mpz_cmpabs(mpq_numref(x.rational()), mpq_denref(x.rational())) <= 0
                   ? Refusal::none
                   : Refusal::domain;
    Real end(mpfi_get_prec(x.bounds()));
    mpfi_get_left(end.r, x.bounds());
    const bool lowInside = mpfr_cmp_si(end.r, -1) >= 0;
    const bool lowBelowOne = mpfr_cmp_si(end.r, 1) <= 0;
    mpfi_get_right(end.r, x.bounds());
    const bool highInside = mpfr_cmp_si(end.r, 1) <= 0;
    const bool highAboveMinusOne = mpfr_cmp_si(end.r, -1) >= 0;
    if (lowInside && highInside)
        return Refusal::none;
    if (!lowBelowOne || !highAboveMinusOne)
        return Refusal::domain; // wholly outside
    if (!atHighest())
        return undecided();
    if (lowInside == highInside)
        return Refusal::undecided; // reaches past both ends: no single end it counts as
    setInteger(x, lowInside ? 1 : -1);
    return Refusal::none;
}

} // namespace

Refusal arcsinDegrees(Number &x)
{
    if (const Refusal refusal = settleUnitRange(x); refusal != Refusal::none)
        return refusal;
    if (x.isExact()) {
        // 0, +-1/2, +-1: 0, +-30, +-90 degrees.
        mpq_srcptr v = x.rational();
        const long sign = mpq_sgn(v);
        if (sign == 0)
            return Refusal::none;
        if (mpz_cmpabs_ui(mpq_numref(v), 1) == 0 && mpz_cmp_ui(mpq_denref(v), 1) == 0) {
            setInteger(x, 90 * sign);
            return Refusal::none;
        }
        if (mpz_cmpabs_ui(mpq_numref(v), 1) == 0 && mpz_cmp_ui(mpq_denref(v), 2) == 0) {
            setInteger(x, 30 * sign);
            return Refusal::none;
        }
    }
    return toDegrees(x, mpfi_asin);
}

Refusal arccosDegrees(Number &x)
{
    if (const Refusal refusal = settleUnitRange(x); refusal != Refusal::none)
        return refusal;
    if (x.isExact()) {
        // arccos v = 90 - arcsin v
        Number sine = x;
        if (arcsinDegrees(sine) == Refusal::none && sine.isExact()) {
            Rational angle;
            mpq_set_ui(angle.q, 90, 1);
            mpq_sub(angle.q, angle.q, sine.rational());
            x.setRational(angle.q);
            return Refusal::none;
        }
    }
    return toDegrees(x, mpfi_acos);
}

Refusal arctanDegrees(Number &x)
{
    if (x.isExact()) {
        mpq_srcptr v = x.rational();
        const long sign = mpq_sgn(v);
        if (sign == 0)
            return Refusal::none;
        if (mpz_cmpabs_ui(mpq_numref(v), 1) == 0 && mpz_cmp_ui(mpq_denref(v), 1) == 0) {
            setInteger(x, 45 * sign);
            return Refusal::none;
        }
    }
    return toDegrees(x, mpfi_atan);
}

namespace {

// Powers of ten that fit into 64 bits.
constexpr long long mostSmallDecade = 19;
static_assert(sizeof(unsigned long) * CHAR_BIT >= 64);

// Significant digits of a typed number read exactly; a number with more is approximated from
// its first ones, the rest only making its interval wider.
constexpr std::size_t mostExactDigits = exactBits * 3 / 10 / 2;

} // namespace

Refusal fromDecimal(Number &x, const numbertext::DecimalParts &parts)
{
    // The value is digits * 10^scale, the digits without leading or trailing zeros.
    const std::string_view integerDigits = parts.integerDigits;
    const std::string_view fractionDigits = parts.fractionDigits;
    long long scale = parts.exponent - static_cast<long long>(fractionDigits.size());
    // The significant digits as one run, found without copying the common short numbers.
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
    // Far outside the range, decided before any exponent of any size is used.
    const long long leadingDecade = scale + count - 1;
    if (leadingDecade >= rangeDecades)
        return Refusal::tooLarge;
    if (leadingDecade < -rangeDecades - 1) {
        setInteger(x, 0);
        return Refusal::none;
    }
    const long long decades = scale < 0 ? -scale : scale;
    if (count <= mostSmallDecade && decades <= mostSmallDecade) {
        // Digits and power of ten are 64-bit whole numbers: the common case, without temporaries.
        unsigned long whole = 0;
        for (const char c : digits)
            whole = whole * 10 + static_cast<unsigned long>(c - '0');
        unsigned long power = 1;
        for (long long i = 0; i < decades; ++i)
            power *= 10;
        if (scale >= 0) {
            mpq_set_ui(x.rational(), whole, 1);
            mpz_mul_ui(mpq_numref(x.rational()), mpq_numref(x.rational()), power);
        } else {
            const unsigned long common = std::gcd(whole, power);
            mpq_set_ui(x.rational(), whole / common, power / common);
        }
        if (parts.negative)
            mpq_neg(x.rational(), x.rational());
        x.setExact();
        return Refusal::none;
    }
    if (static_cast<std::size_t>(count + decades) <= mostExactDigits) {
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
    // An interval from the digits cut to what the precision uses, rounded outward.
    const auto kept = static_cast<std::size_t>(runningBits() / 3 + 10);
    const bool cut = digits.size() > kept;
    if (cut) {
        scale += static_cast<long long>(digits.size() - kept);
        digits.resize(kept);
    }
    Real low(runningBits());
    Real high(runningBits());
    std::string exponent = std::to_string(scale);
    exponent.insert(exponent.begin(), 'e');
    mpfr_set_str(low.r, (digits + exponent).c_str(), 10, MPFR_RNDD);
    if (cut) {
        // Any digits cut off lie below one unit of the last kept one.
        std::string next = digits;
        int i = static_cast<int>(next.size()) - 1;
        for (; i >= 0 && next[static_cast<std::size_t>(i)] == '9'; --i)
            next[static_cast<std::size_t>(i)] = '0';
        if (i >= 0)
            ++next[static_cast<std::size_t>(i)];
        else
            next.insert(next.begin(), '1');
        mpfr_set_str(high.r, (next + exponent).c_str(), 10, MPFR_RNDU);
    } else {
        mpfr_set_str(high.r, (digits + exponent).c_str(), 10, MPFR_RNDU);
    }
    mpfi_interv_fr(x.approximate(), low.r, high.r);
    if (parts.negative)
        negate(x);
    return settleApproximate(x);
}

namespace {

struct Digits
{
    std::string text; // significant digits, with "-" before them for a negative value
    long long pointPosition = 0;
};

// |v| rounded to `places` decimal places (a negative count rounds to tens, hundreds, ...),
// half away from zero: the digits of round(|v| * 10^places) and where the point goes.
Digits roundedDigits(mpq_srcptr v, long long places)
{
    Whole scaledNumerator;
    Whole scaledDenominator;
    Whole power;
    mpz_abs(scaledNumerator.z, mpq_numref(v));
    mpz_set(scaledDenominator.z, mpq_denref(v));
    mpz_ui_pow_ui(power.z, 10, static_cast<unsigned long>(places < 0 ? -places : places));
    if (places >= 0)
        mpz_mul(scaledNumerator.z, scaledNumerator.z, power.z);
    else
        mpz_mul(scaledDenominator.z, scaledDenominator.z, power.z);
    // floor((2n + d) / 2d) = floor(n/d + 1/2)
    mpz_mul_2exp(scaledNumerator.z, scaledNumerator.z, 1);
    mpz_add(scaledNumerator.z, scaledNumerator.z, scaledDenominator.z);
    mpz_mul_2exp(scaledDenominator.z, scaledDenominator.z, 1);
    mpz_fdiv_q(scaledNumerator.z, scaledNumerator.z, scaledDenominator.z);
    Digits digits;
    if (mpz_sgn(scaledNumerator.z) == 0)
        return digits;
    std::string whole(mpz_sizeinbase(scaledNumerator.z, 10) + 2, '\0');
    mpz_get_str(whole.data(), 10, scaledNumerator.z);
    whole.resize(whole.find('\0'));
    digits.pointPosition = static_cast<long long>(whole.size()) - places;
    if (mpq_sgn(v) < 0)
        whole.insert(whole.begin(), '-');
    digits.text = std::move(whole);
    return digits;
}

// The decimal exponent of a value that is not zero: 10^e <= |v| < 10^(e+1).
long long decimalExponent(mpq_srcptr v)
{
    long long e = static_cast<long long>(mpz_sizeinbase(mpq_numref(v), 10)) -
                  static_cast<long long>(mpz_sizeinbase(mpq_denref(v), 10));
    Rational magnitude;
    Rational power;
    mpq_abs(magnitude.q, v);
    const auto powerOfTen = [&](long long n) {
        mpq_set_ui(power.q, 1, 1);
        mpz_ui_pow_ui(n >= 0 ? mpq_numref(power.q) : mpq_denref(power.q), 10,
                      static_cast<unsigned long>(n >= 0 ? n : -n));
        return power.q;
    };
    while (mpq_cmp(magnitude.q, powerOfTen(e)) < 0)
        --e;
    while (mpq_cmp(magnitude.q, powerOfTen(e + 1)) >= 0)
        ++e;
    return e;
}

QString significantText(mpq_srcptr v)
{
    if (mpq_sgn(v) == 0)
        return QStringLiteral("0");
    const Digits digits = roundedDigits(v, numbertext::resultDigits - 1 - decimalExponent(v));
    return numbertext::resultText(digits.text, digits.pointPosition);
}

// Rounded to `places`; a value of 10^50 or more, which has no places to round, keeps 50
// significant digits, as the result text does.
QString placesText(mpq_srcptr v, int places)
{
    if (mpq_sgn(v) != 0 &&
        static_cast<long long>(mpz_sizeinbase(mpq_numref(v), 10)) -
                static_cast<long long>(mpz_sizeinbase(mpq_denref(v), 10)) >=
            numbertext::resultDigits - 1 &&
        decimalExponent(v) >= numbertext::resultDigits)
        return significantText(v);
    const Digits digits = roundedDigits(v, places);
    return numbertext::roundedResultText(digits.text, digits.pointPosition, places);
}

// The text that write(value) gives for both ends of the interval, where they agree.
template <typename Write> std::optional<QString> provenText(const Number &x, Write write)
{
    if (x.isExact())
        return write(x.rational());
    Real end(mpfi_get_prec(x.bounds()));
    Rational value;
    mpfi_get_left(end.r, x.bounds());
    mpfr_get_q(value.q, end.r);
    const QString low = write(value.q);
    mpfi_get_right(end.r, x.bounds());
    mpfr_get_q(value.q, end.r);
    if (write(value.q) != low)
        return std::nullopt;
    return low;
}

} // namespace

std::optional<QString> toText(const Number &x)
{
    if (!x.isExact() && atHighest() && mpfi_has_zero(x.bounds()))
        return QStringLiteral("0");
    return provenText(x, significantText);
}

std::optional<QString> toRoundedText(const Number &x, int places)
{
    return provenText(x, [places](mpq_srcptr v) { return placesText(v, places); });
}

} // namespace evaluator
