// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "interval.h"

#include "numbertext.h"

#include <climits>
#include <utility>

namespace evaluator {

RangeEnds::RangeEnds()
{
    mpz_ui_pow_ui(high.get_num_mpz_t(), 10, rangeDecades);
    mpq_class halfUnit;
    mpz_ui_pow_ui(halfUnit.get_num_mpz_t(), 10, rangeDecades - numbertext::resultDigits);
    halfUnit /= 2;
    shownHigh = high - halfUnit;
    mpfr_set_q(highDown.r, high.get_mpq_t(), MPFR_RNDD);
    mpfr_set_q(highUp.r, high.get_mpq_t(), MPFR_RNDU);
    mpfr_set_q(shownHighUp.r, shownHigh.get_mpq_t(), MPFR_RNDU);
}

const RangeEnds &rangeEnds()
{
    static const RangeEnds ends;
    return ends;
}

Refusal rangeOf(mpfi_srcptr b)
{
    if (mpfi_nan_p(b))
        return Refusal::undecided;
    const RangeEnds &ends = rangeEnds();
    Real magnitude(mpfi_get_prec(b));
    mpfi_mig(magnitude.r, b);
    if (mpfr_cmp(magnitude.r, ends.highUp.r) >= 0)
        return Refusal::tooLarge;
    if (!mpfi_bounded_p(b))
        return Refusal::undecided;
    mpfi_mag(magnitude.r, b);
    if (mpfr_cmp(magnitude.r, ends.highDown.r) >= 0)
        return Refusal::undecided;
    if (!mpfr_zero_p(magnitude.r) && mpfr_get_exp(magnitude.r) <= mpfr_get_emin() + 1 &&
        mpfi_has_zero(b))
        return Refusal::tooSmall;
    return Refusal::none;
}

std::optional<int> signOf(mpfi_srcptr b)
{
    if (mpfi_is_strictly_pos(b))
        return 1;
    if (mpfi_is_strictly_neg(b))
        return -1;
    return std::nullopt;
}

bool holdsNoWhole(mpfi_srcptr b)
{
    Real end(mpfi_get_prec(b));
    Whole below;
    Whole above;
    mpfi_get_left(end.r, b);
    mpfr_get_z(below.z, end.r, MPFR_RNDU); // the least whole number not below the interval
    mpfi_get_right(end.r, b);
    mpfr_get_z(above.z, end.r, MPFR_RNDD); // the greatest not above it
    return mpz_cmp(below.z, above.z) > 0;
}

void wholePower(mpfi_ptr power, mpz_srcptr k, std::optional<int> sign)
{
    const mpfr_prec_t precision = mpfi_get_prec(power);
    mpfi_abs(power, power);
    if (mpz_cmpabs_ui(k, ULONG_MAX) <= 0) {
        Interval square(precision);
        mpfi_swap(square.i, power);
        mpfi_set_ui(power, 1);
        for (unsigned long n = mpz_get_ui(k); n != 0; n >>= 1) {
            if (n & 1)
                mpfi_mul(power, power, square.i);
            if (n > 1)
                mpfi_sqr(square.i, square.i);
        }
        if (mpz_sgn(k) < 0)
            mpfi_inv(power, power);
    } else {
        mpfi_log(power, power);
        mpfi_mul_z(power, power, k);
        mpfi_exp(power, power);
    }
    if (mpz_odd_p(k)) {
        if (!sign) {
            Real end(precision);
            mpfi_get_right(end.r, power);
            mpfi_interv_fr(power, end.r, end.r);
            mpfr_neg(end.r, end.r, MPFR_RNDN);
            mpfi_put_fr(power, end.r);
        } else if (*sign < 0) {
            mpfi_neg(power, power);
        }
    }
}

Refusal unitRange(mpfi_srcptr b)
{
    Real end(mpfi_get_prec(b));
    mpfi_get_left(end.r, b);
    const bool lowInside = mpfr_cmp_si(end.r, -1) >= 0;
    const bool lowBelowOne = mpfr_cmp_si(end.r, 1) <= 0;
    mpfi_get_right(end.r, b);
    const bool highInside = mpfr_cmp_si(end.r, 1) <= 0;
    const bool highAboveMinusOne = mpfr_cmp_si(end.r, -1) >= 0;
    if (lowInside && highInside)
        return Refusal::none;
    if (!lowBelowOne || !highAboveMinusOne)
        return Refusal::domain; // wholly outside
    return Refusal::undecided;
}

void degreesToRadians(mpfi_ptr angle)
{
    Interval pi(mpfi_get_prec(angle));
    mpfi_const_pi(pi.i);
    mpfi_mul(angle, angle, pi.i);
    mpfi_div_ui(angle, angle, 180);
}

void radiansToDegrees(mpfi_ptr angle)
{
    Interval pi(mpfi_get_prec(angle));
    mpfi_mul_ui(angle, angle, 180);
    mpfi_const_pi(pi.i);
    mpfi_div(angle, angle, pi.i);
}

bool spansTurn(mpfi_srcptr radians)
{
    Real width(mpfi_get_prec(radians));
    mpfi_diam_abs(width.r, radians);
    return mpfr_cmp_ui(width.r, 7) >= 0; // 7 > 2π
}

void decimalInterval(mpfi_ptr out, const std::string &digits, long long scale, bool negative)
{
    Whole whole;
    mpz_set_str(whole.z, digits.c_str(), 10);
    const mpfr_prec_t precision = mpfi_get_prec(out);
    Real ten(precision);
    Real low(precision);
    Real high(precision);
    mpfr_set_ui(ten.r, 10, MPFR_RNDN);
    mpfr_pow_si(low.r, ten.r, static_cast<long>(scale), MPFR_RNDD);
    mpfr_pow_si(high.r, ten.r, static_cast<long>(scale), MPFR_RNDU);
    mpfi_interv_fr(out, low.r, high.r);
    mpfi_mul_z(out, out, whole.z);
    if (negative)
        mpfi_neg(out, out);
}

Extent extentOfInterval(mpfi_srcptr bounds, bool exact)
{
    Real end(extentBits);
    Extent extent;
    const auto above = [&end] {
        return mpfr_zero_p(end.r) ? Extent::none : long(mpfr_get_exp(end.r));
    };
    if (!exact) {
        mpfi_diam_abs(end.r, bounds);
        extent.width = above();
    }
    mpfi_mag(end.r, bounds);
    extent.magnitude = above();
    mpfi_mig(end.r, bounds);
    if (!mpfr_zero_p(end.r))
        extent.least = long(mpfr_get_exp(end.r)) - 1;
    return extent;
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

// The value's numbertext::resultDigits significant digits, written with the point moved
// `shift` places to the left: the text of v * 10^-shift.
QString significantText(mpq_srcptr v, long long shift)
{
    if (mpq_sgn(v) == 0)
        return QStringLiteral("0");
    const Digits digits = roundedDigits(v, numbertext::resultDigits - 1 - decimalExponent(v));
    return numbertext::resultText(digits.text, digits.pointPosition - shift);
}

// The text that write(value) gives for both ends of the interval, where they agree.
template <typename Write> std::optional<QString> provenText(mpfi_srcptr bounds, Write write)
{
    Real end(mpfi_get_prec(bounds));
    Rational value;
    mpfi_get_left(end.r, bounds);
    mpfr_get_q(value.q, end.r);
    const QString low = write(value.q);
    mpfi_get_right(end.r, bounds);
    mpfr_get_q(value.q, end.r);
    if (write(value.q) != low)
        return std::nullopt;
    return low;
}

// Below 2^-farBits in magnitude (about 1e-80676), four times as far as the smallest exact value
// reaches, an interval's ends are not written from their fractions, which would have
// denominators of that many bits, but scaled by a power of ten.
constexpr long farBits = 268'000;

// Whether all of the interval lies below 2^-farBits in magnitude.
bool farBelow(mpfi_srcptr bounds)
{
    Real magnitude(mpfi_get_prec(bounds));
    mpfi_mag(magnitude.r, bounds);
    return !mpfr_zero_p(magnitude.r) && mpfr_get_exp(magnitude.r) < -farBits;
}

} // namespace

QString rationalText(mpq_srcptr v)
{
    return significantText(v, 0);
}

QString roundedRationalText(mpq_srcptr v, int places)
{
    if (mpq_sgn(v) != 0 &&
        static_cast<long long>(mpz_sizeinbase(mpq_numref(v), 10)) -
                static_cast<long long>(mpz_sizeinbase(mpq_denref(v), 10)) >=
            numbertext::resultDigits - 1 &&
        decimalExponent(v) >= numbertext::resultDigits)
        return rationalText(v);
    const Digits digits = roundedDigits(v, places);
    return numbertext::roundedResultText(digits.text, digits.pointPosition, places);
}

std::optional<QString> intervalText(mpfi_srcptr bounds)
{
    if (!farBelow(bounds))
        return provenText(bounds, [](mpq_srcptr v) { return rationalText(v); });
    // The digits of x * 10^shift, near 1, with the point moved back: about -log10 of the
    // magnitude, the power of ten rounded outwards with the interval.
    // The shift to within a decade: -log10 of the magnitude to 128 bits, as the exponent may
    // have 62 bits (a double's log10(2) would be off by millions of decades).
    Real magnitude(128);
    mpfi_mag(magnitude.r, bounds);
    mpfr_log10(magnitude.r, magnitude.r, MPFR_RNDN);
    const auto shift = static_cast<unsigned long>(-mpfr_get_si(magnitude.r, MPFR_RNDZ));
    const mpfr_prec_t precision = mpfi_get_prec(bounds) + 64;
    Real low(precision);
    Real high(precision);
    mpfr_ui_pow_ui(low.r, 10, shift, MPFR_RNDD);
    mpfr_ui_pow_ui(high.r, 10, shift, MPFR_RNDU);
    Interval power(precision);
    mpfi_interv_fr(power.i, low.r, high.r);
    Interval scaled(precision);
    mpfi_mul(scaled.i, bounds, power.i);
    return provenText(scaled.i, [shift](mpq_srcptr v) {
        return significantText(v, static_cast<long long>(shift));
    });
}

std::optional<QString> roundedIntervalText(mpfi_srcptr bounds, int places)
{
    if (!farBelow(bounds))
        return provenText(bounds,
                          [places](mpq_srcptr v) { return roundedRationalText(v, places); });
    // Far below any place shown: both ends round to zero.
    Rational zero;
    return roundedRationalText(zero.q, places);
}

} // namespace evaluator
