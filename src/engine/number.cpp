// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "number.h"

#include <algorithm>
#include <climits>
#include <initializer_list>
#include <string>

namespace evaluator {

namespace {

constexpr mpfr_rnd_t nearest = MPFR_RNDN;

// The range's ends, and their binary exponents (x = m * 2^e with 0.5 <= |m| < 1): a value with
// another exponent lies plainly inside or outside, one with the same is compared.
struct RangeEnds
{
    Number high;
    Number low;
    mpfr_exp_t highExponent;
    mpfr_exp_t lowExponent;
    RangeEnds()
    {
        mpfr_ui_pow_ui(high.get(), 10, rangeDecades, nearest);
        mpfr_ui_div(low.get(), 1, high.get(), nearest);
        highExponent = mpfr_get_exp(high.get());
        lowExponent = mpfr_get_exp(low.get());
    }
};

const RangeEnds &rangeEnds()
{
    static const RangeEnds ends;
    return ends;
}

// After an operation: false for a value that is no number or lies above the range; a value
// below the range becomes zero.
bool settle(Number &x)
{
    mpfr_ptr v = x.get();
    if (!mpfr_number_p(v))
        return false;
    if (mpfr_zero_p(v))
        return true;
    const RangeEnds &ends = rangeEnds();
    const mpfr_exp_t e = mpfr_get_exp(v);
    if (e > ends.highExponent || (e == ends.highExponent && mpfr_cmpabs(v, ends.high.get()) >= 0))
        return false;
    if (e < ends.lowExponent || (e == ends.lowExponent && mpfr_cmpabs(v, ends.low.get()) < 0))
        mpfr_set_zero(v, 1);
    return true;
}

// Powers of ten that fit into 64 bits.
constexpr int mostSmallDecade = 19;
static_assert(sizeof(unsigned long) * CHAR_BIT >= 64);
constexpr unsigned long smallPowerOfTen(int n)
{
    unsigned long p = 1;
    for (int i = 0; i < n; ++i)
        p *= 10;
    return p;
}

// Significant digits read from a number's text: more than the working precision needs by far.
// Beyond them, one digit 1 stands for any non-zero digits left out, so that the value keeps
// its side of every rounding boundary.
constexpr int mostReadDigits = 200;

// The binary exponent of the larger of two values; the lowest exponent for two zeros.
mpfr_exp_t largerExponent(const Number &x, const Number &y)
{
    mpfr_exp_t e = mpfr_get_emin();
    for (const Number *operand : {&x, &y}) {
        if (!operand->isZero())
            e = std::max(e, mpfr_get_exp(operand->get()));
    }
    return e;
}

// A sum or difference below about 2^-cancellationBits (5.7e-101) of its larger operand is a
// rounding error (see number.h).
constexpr mpfr_exp_t cancellationBits = 333;

// After a sum or difference: such a rounding error becomes zero.
bool settleSum(Number &x, mpfr_exp_t operandExponent)
{
    if (!x.isZero() && mpfr_number_p(x.get()) &&
        mpfr_get_exp(x.get()) < operandExponent - cancellationBits)
        mpfr_set_zero(x.get(), 1);
    return settle(x);
}

} // namespace

Number::Number()
{
    mpfr_custom_init(m_limbs, workingBits);
    mpfr_custom_init_set(m_value, MPFR_ZERO_KIND, 0, workingBits, m_limbs);
}

Number::Number(const Number &other) : Number()
{
    mpfr_set(m_value, other.m_value, nearest);
}

Number &Number::operator=(const Number &other)
{
    mpfr_set(m_value, other.m_value, nearest);
    return *this;
}

bool Number::isZero() const
{
    return mpfr_zero_p(m_value);
}

bool add(Number &x, const Number &y)
{
    const mpfr_exp_t operandExponent = largerExponent(x, y);
    mpfr_add(x.get(), x.get(), y.get(), nearest);
    return settleSum(x, operandExponent);
}

bool subtract(Number &x, const Number &y)
{
    const mpfr_exp_t operandExponent = largerExponent(x, y);
    mpfr_sub(x.get(), x.get(), y.get(), nearest);
    return settleSum(x, operandExponent);
}

bool multiply(Number &x, const Number &y)
{
    mpfr_mul(x.get(), x.get(), y.get(), nearest);
    return settle(x);
}

bool divide(Number &x, const Number &y)
{
    if (y.isZero())
        return false;
    mpfr_div(x.get(), x.get(), y.get(), nearest);
    return settle(x);
}

bool raise(Number &x, int exponent)
{
    mpfr_pow_si(x.get(), x.get(), exponent, nearest);
    return settle(x);
}

void negate(Number &x)
{
    mpfr_neg(x.get(), x.get(), nearest);
}

bool percent(Number &x)
{
    mpfr_div_ui(x.get(), x.get(), 100, nearest);
    return settle(x);
}

// The greatest whole number whose factorial is taken.
constexpr unsigned long mostFactorial = 1000;

bool factorial(Number &x)
{
    if (!mpfr_integer_p(x.get()) || mpfr_sgn(x.get()) < 0 ||
        mpfr_cmp_ui(x.get(), mostFactorial) > 0)
        return false;
    mpfr_fac_ui(x.get(), mpfr_get_ui(x.get(), nearest), nearest);
    return settle(x);
}

bool absolute(Number &x)
{
    mpfr_abs(x.get(), x.get(), nearest);
    return true;
}

bool cubeRoot(Number &x)
{
    mpfr_cbrt(x.get(), x.get(), nearest);
    return settle(x);
}

void setPi(Number &x)
{
    mpfr_const_pi(x.get(), nearest);
}

bool squareRoot(Number &x)
{
    if (mpfr_sgn(x.get()) < 0)
        return false;
    mpfr_sqrt(x.get(), x.get(), nearest);
    return settle(x);
}

namespace {

// The functions whose values are rarely exact (the degree functions and their inverses,
// logarithms, powers with exponents that are not whole) are correctly rounded at functionBits, 57
// significant digits, beyond the 50 a result keeps; at workingBits they take two to three times as
// long. Where the true value is representable (sin 30, tan 45, 27^(1/3) to 57 digits) the value is
// exact at any precision.
constexpr mpfr_prec_t functionBits = 192;

// x := the value that compute(value) stores at functionBits, from x at its full precision;
// settled like every result.
template <typename Compute> bool atFunctionPrecision(Number &x, Compute compute)
{
    mp_limb_t limbs[(functionBits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
    mpfr_t value;
    mpfr_custom_init(limbs, functionBits);
    mpfr_custom_init_set(value, MPFR_ZERO_KIND, 0, functionBits, limbs);
    compute(value);
    mpfr_set(x.get(), value, nearest); // exact: workingBits hold every functionBits value
    return settle(x);
}

// x := angleFunction(x, 360), one of MPFR's functions of an angle in units of 1/360 of a turn:
// they reduce the angle exactly and give exact values wherever the true one is representable.
using AngleFunction = int (*)(mpfr_ptr, mpfr_srcptr, unsigned long, mpfr_rnd_t);
bool applyDegrees(Number &x, AngleFunction angleFunction)
{
    return atFunctionPrecision(
        x, [&](mpfr_ptr value) { angleFunction(value, x.get(), 360, nearest); });
}

} // namespace

bool raise(Number &x, const Number &y)
{
    // MPFR gives NaN for a negative base and an exponent that is not whole, and an infinity
    // for zero to a negative power. Whole powers stay exact.
    if (!mpfr_integer_p(y.get()))
        return atFunctionPrecision(
            x, [&](mpfr_ptr value) { mpfr_pow(value, x.get(), y.get(), nearest); });
    mpfr_pow(x.get(), x.get(), y.get(), nearest);
    return settle(x);
}

bool sinDegrees(Number &x)
{
    return applyDegrees(x, mpfr_sinu);
}

bool cosDegrees(Number &x)
{
    return applyDegrees(x, mpfr_cosu);
}

bool tanDegrees(Number &x)
{
    return applyDegrees(x, mpfr_tanu); // an infinity at the poles
}

bool arcsinDegrees(Number &x)
{
    return applyDegrees(x, mpfr_asinu); // NaN outside [-1, 1]
}

bool arccosDegrees(Number &x)
{
    return applyDegrees(x, mpfr_acosu);
}

bool arctanDegrees(Number &x)
{
    return applyDegrees(x, mpfr_atanu);
}

// MPFR gives NaN for a negative number and an infinity for zero.
bool commonLog(Number &x)
{
    return atFunctionPrecision(x, [&](mpfr_ptr value) { mpfr_log10(value, x.get(), nearest); });
}

bool naturalLog(Number &x)
{
    return atFunctionPrecision(x, [&](mpfr_ptr value) { mpfr_log(value, x.get(), nearest); });
}

bool cotDegrees(Number &x)
{
    Number sine = x;
    return applyDegrees(sine, mpfr_sinu) && applyDegrees(x, mpfr_cosu) && divide(x, sine);
}

bool fromDecimal(Number &x, const numbertext::DecimalParts &parts)
{
    // The value is digits * 10^scale, the digits without leading or trailing zeros.
    long long scale = parts.exponent - static_cast<long long>(parts.fractionDigits.size());
    char digits[mostReadDigits + 2];
    int count = 0;
    bool droppedNonZero = false;
    for (const std::string_view run : {parts.integerDigits, parts.fractionDigits}) {
        for (const char c : run) {
            if (count == 0 && c == '0')
                continue;
            if (count < mostReadDigits) {
                digits[count++] = c;
            } else {
                ++scale;
                droppedNonZero = droppedNonZero || c != '0';
            }
        }
    }
    while (count > 0 && digits[count - 1] == '0') {
        --count;
        ++scale;
    }
    if (droppedNonZero) {
        digits[count++] = '1';
        --scale;
    }
    if (count == 0) {
        mpfr_set_zero(x.get(), 1);
        return true;
    }
    // Far outside the range, decided before MPFR sees an exponent of any size.
    const long long leadingDecade = scale + count - 1;
    if (leadingDecade > rangeDecades)
        return false;
    if (leadingDecade < -rangeDecades - 1) {
        mpfr_set_zero(x.get(), 1);
        return true;
    }
    if (count <= mostSmallDecade && scale >= -mostSmallDecade && scale <= mostSmallDecade) {
        // Digits and power of ten are exact 64-bit integers: one correctly rounded operation.
        unsigned long whole = 0;
        for (int i = 0; i < count; ++i)
            whole = whole * 10 + static_cast<unsigned long>(digits[i] - '0');
        mpfr_set_ui(x.get(), whole, nearest);
        const auto power = smallPowerOfTen(static_cast<int>(scale < 0 ? -scale : scale));
        if (scale >= 0)
            mpfr_mul_ui(x.get(), x.get(), power, nearest);
        else
            mpfr_div_ui(x.get(), x.get(), power, nearest);
    } else {
        std::string text(digits, static_cast<std::size_t>(count));
        text += 'e';
        text += std::to_string(scale);
        mpfr_set_str(x.get(), text.c_str(), 10, nearest);
    }
    if (parts.negative)
        negate(x);
    return settle(x);
}

QString toText(const Number &x)
{
    if (x.isZero())
        return QStringLiteral("0");
    char digits[numbertext::resultDigits + 2];
    mpfr_exp_t pointPosition = 0;
    mpfr_get_str(digits, &pointPosition, 10, numbertext::resultDigits, x.get(), nearest);
    return numbertext::resultText(digits, pointPosition);
}

} // namespace evaluator
