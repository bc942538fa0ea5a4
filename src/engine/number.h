// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "numbertext.h"

#include <QString>

#include <mpfr.h>

// The numbers the evaluator computes with: binary floating point from MPFR with workingBits
// bits (about 150 significant decimal digits), three times the 50 digits a result keeps. Every
// operation is correctly rounded at that precision, so +, -, *, / and whole powers give the
// exact value whenever it has at most 50 significant digits, and the rest is right to far more
// than 50. Values live in [1e-10000, 1e10000) in magnitude, or are zero: an operation whose
// value lies above fails, one whose value lies below gives zero.
//
// Most decimal fractions are inexact in binary, so equal values reached in different ways can
// differ in their last bits: 1.1*1.1-1.21 would leave about 1e-154, and dividing by it would
// give 7e153 instead of failing. Two numbers of at most 50 significant digits that differ at all
// differ by more than 10^-100 of the larger one, and the working precision keeps their rounding
// errors far below that; so a sum or difference below about 5e-101 of its larger operand is
// that rounding error, and is zero.
namespace evaluator {

inline constexpr mpfr_prec_t workingBits = 512;

// The range: magnitudes from 10^-rangeDecades up to below 10^rangeDecades, and zero. It holds
// 1000! (about 4e2567) and any number a person types, and keeps every value's cost bounded.
inline constexpr long long rangeDecades = 10'000;

// One value. Its digits are stored inside the object, so creating, copying and destroying a
// Number never allocates; it is never NaN or infinite.
class Number
{
public:
    Number();
    Number(const Number &other);
    Number &operator=(const Number &other);
    ~Number() = default;

    bool isZero() const;
    mpfr_srcptr get() const { return m_value; }
    mpfr_ptr get() { return m_value; }

private:
    static constexpr std::size_t limbCount = (workingBits + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS;
    mp_limb_t m_limbs[limbCount];
    mpfr_t m_value;
};

// The operations of the language. Each changes its first argument and returns false, leaving
// it unspecified, when the value is undefined or outside the range.
bool add(Number &x, const Number &y);      // x + y
bool subtract(Number &x, const Number &y); // x - y
bool multiply(Number &x, const Number &y); // x * y
bool divide(Number &x, const Number &y);   // x / y; false for y = 0
bool raise(Number &x, const Number &y);    // x ^ y; false where no real value exists
bool raise(Number &x, int exponent);       // x ^ exponent, for the squares and cubes
void negate(Number &x);
bool percent(Number &x);   // x / 100
bool factorial(Number &x); // false unless x is one of 0, 1, ..., 1000
bool absolute(Number &x);
bool squareRoot(Number &x);
bool cubeRoot(Number &x);   // of negative numbers too
bool commonLog(Number &x);  // base 10; false for x <= 0
bool naturalLog(Number &x); // false for x <= 0
// Angles in degrees; the values are exact wherever they are whole numbers or fractions.
bool sinDegrees(Number &x);
bool cosDegrees(Number &x);
bool tanDegrees(Number &x);    // false at odd multiples of 90
bool cotDegrees(Number &x);    // false at multiples of 180
bool arcsinDegrees(Number &x); // false outside [-1, 1]
bool arccosDegrees(Number &x); // false outside [-1, 1]
bool arctanDegrees(Number &x);
void setPi(Number &x);

// The value of a decimal number read by numbertext::scanLeadingNumber; false when it lies
// above the range.
bool fromDecimal(Number &x, const numbertext::DecimalParts &parts);

// The value with numbertext::resultDigits significant digits, as numbertext::resultText writes it.
QString toText(const Number &x);

} // namespace evaluator
