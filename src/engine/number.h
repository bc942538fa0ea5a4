// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "numbertext.h"
#include "outcome.h"

#include <QString>

#include <gmp.h>
#include <mpfi.h>
#include <mpfr.h>

#include <optional>

// The numbers the evaluator computes with. A value is exact, a GMP rational, while it is
// rational and its numerator and denominator together take at most exactBits bits: numbers as
// typed, + - * /, whole powers, signs, %, ! and abs, and every function where its value is
// rational (√4, ∛-8, lg 1000, ln 1, sin 30, tan 45, arcsin 0.5, ...). Any other value is an
// approximation: an MPFI interval that is guaranteed to hold the true value.
//
// Decisions (is a divisor zero, is an angle a pole of tan, is an exponent or the operand of !
// a whole number, is a root's operand negative) are taken on the exact value, or on the
// interval where it settles them. Where an interval cannot tell, the evaluation is left
// undecided and is run again at a higher precision (Precision); at the highest one the value
// counts as the zero, pole or whole number it cannot be told from: 1/(tan(30)*tan(60)-1) fails,
// and sin(45)^2+cos(45)^2 is 1. Likewise a result's digits are written only where both ends of
// the interval give the same ones.
//
// Values live in [1e-10000, 1e10000) in magnitude, or are zero: an operation whose value lies
// above fails, one whose value lies below gives zero.
namespace evaluator {

// The range: magnitudes from 10^-rangeDecades up to below 10^rangeDecades, and zero. It holds
// 1000! (about 4e2567) and any number a person types, and keeps every value's cost bounded.
inline constexpr long long rangeDecades = 10'000;

// The most bits of numerator and denominator together that an exact value takes: about 2,400
// decimal digits. Beyond them a value is approximated, so that a line built to make fractions
// grow (1/3/7/11/13/...) still takes a bounded time for each operation.
inline constexpr std::size_t exactBits = 8192;

// The precisions, in bits, that an evaluation is tried at: the first almost always decides;
// each next one is four times finer; the last is the highest allowed.
inline constexpr int precisionLevels = 4;
inline constexpr mpfr_prec_t firstPrecisionBits = 256;
constexpr mpfr_prec_t precisionBits(int level)
{
    return firstPrecisionBits << (2 * level);
}

// The precision of the evaluation running on this thread, from construction to destruction.
// An operation that cannot decide at this precision returns Refusal::undecided and marks the
// evaluation undecided; at the highest precision it decides as number.h's introduction says.
class Precision
{
public:
    explicit Precision(int level);
    ~Precision();
    Precision(const Precision &) = delete;
    Precision &operator=(const Precision &) = delete;

    bool highest() const { return m_level == precisionLevels - 1; }
    // An operation failed because it could not decide: the next level may.
    bool undecided() const;

private:
    int m_level;
};

// One value, exact or approximate; never NaN or infinite.
class Number
{
public:
    Number();
    Number(const Number &other);
    Number &operator=(const Number &other);
    ~Number();

    bool isExact() const { return m_exact; }
    bool isZero() const;                               // exactly zero
    mpq_srcptr rational() const { return m_rational; } // the value, when exact
    mpfi_srcptr bounds() const { return m_bounds; }    // the interval, when approximate

    void setRational(mpq_srcptr value);
    // The rational, for a value to be written into; setExact() then makes it the value.
    mpq_ptr rational() { return m_rational; }
    void setExact() { m_exact = true; }
    // The interval, at the running evaluation's precision, for the value to be written into;
    // the number is approximate from then on.
    mpfi_ptr approximate();

private:
    mpq_t m_rational;
    mpfi_t m_bounds;
    bool m_exact = true;
    bool m_hasBounds = false;
};

// The operations of the language. Each changes its first argument and returns Refusal::none, or
// the reason there is no value, leaving the argument unspecified: the value is undefined
// (divisionByZero, pole, domain), lies above the range (tooLarge), or cannot be decided at the
// running precision (undecided).
Refusal add(Number &x, const Number &y);      // x + y
Refusal subtract(Number &x, const Number &y); // x - y
Refusal multiply(Number &x, const Number &y); // x * y
Refusal divide(Number &x, const Number &y);   // x / y; divisionByZero for y = 0
Refusal raise(Number &x, const Number &y);    // x ^ y; divisionByZero for 0^-1, domain for (-2)^0.5
Refusal raise(Number &x, int exponent);       // x ^ exponent, for the squares and cubes
void negate(Number &x);
Refusal percent(Number &x);   // x / 100
Refusal factorial(Number &x); // domain unless x is one of 0, 1, ..., 1000
Refusal absolute(Number &x);
Refusal squareRoot(Number &x); // domain for x < 0
Refusal cubeRoot(Number &x);   // of negative numbers too
Refusal commonLog(Number &x);  // base 10; domain for x <= 0
Refusal naturalLog(Number &x); // domain for x <= 0
// Angles in degrees.
Refusal sinDegrees(Number &x);
Refusal cosDegrees(Number &x);
Refusal tanDegrees(Number &x);    // pole at odd multiples of 90
Refusal cotDegrees(Number &x);    // pole at multiples of 180
Refusal arcsinDegrees(Number &x); // domain outside [-1, 1]
Refusal arccosDegrees(Number &x); // domain outside [-1, 1]
Refusal arctanDegrees(Number &x);
void setPi(Number &x);

// The value of a decimal number read by numbertext::scanLeadingNumber; tooLarge when it lies
// above the range.
Refusal fromDecimal(Number &x, const numbertext::DecimalParts &parts);

// The value with numbertext::resultDigits significant digits, rounded half away from zero and
// written as numbertext::resultText writes it; nothing when the interval of an approximate
// value leaves a digit open (at the highest precision an interval that holds zero is 0).
std::optional<QString> toText(const Number &x);

// The value rounded to `places` decimal places, half away from zero, written as
// numbertext::roundedResultText writes it; nothing when the interval leaves a digit open.
std::optional<QString> toRoundedText(const Number &x, int places);

} // namespace evaluator
