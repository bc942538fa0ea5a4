// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "context.h"
#include "exact.h"
#include "interval.h"
#include "numbertext.h"
#include "outcome.h"

#include <QString>

#include <gmp.h>
#include <gmpxx.h>
#include <mpfi.h>
#include <mpfr.h>

#include <optional>
#include <vector>

// The number the evaluator computes with, which joins the exact value (exact.h) and the interval
// (interval.h) under the calculation's context (context.h): each operation below tries the
// exact path first and takes the interval's where the exact forms end. A value is exact where
// school mathematics is exact: a sum of a rational and a few terms q·√r·π^k (q rational, r a
// square-free whole number, k a small whole number) or q·√r·log p (the logarithm of a prime p in
// base 10 or e, logarithm.h), each coefficient a GMP rational. Products and quotients of such
// values combine (√2·√3 = √6, √3·√3 = 3, (√6+√2)/4 · 4/(√6+√2) = 1), sums collect like terms, and
// because such a form is unique, a value is zero, whole or equal to another exactly when its form
// says so. Exact values come from numbers as typed, π, + - * /, whole powers, signs, %, ! and
// abs, √ of a rational (where its square-free part is found: always when numerator times
// denominator is below 2^48), and every function where its value has such a form (sin at
// multiples of 15 and 18 degrees where the value needs no nested root, tan 30, arcsin(√2/2),
// lg and ln of a rational whose primes are found, 10^(lg 2), ...).
// Any other value, and an exact value that outgrows exactBits, is an approximation: an MPFI
// interval that is guaranteed to hold the true value, at the precision the value carries.
//
// Decisions (is a divisor zero, is an angle a pole of tan, is an exponent or the operand of !
// a whole number, is a root's operand negative, does arcsin's operand lie in [-1, 1]) are taken
// on the exact value, or on the interval where it settles them. Where it does not, the
// operation is refused as undecided, never guessed: the evaluator may try again with values of
// a finer precision, and refuses the line when the finest cannot tell. Likewise a result's
// digits are written only where both ends of the interval give the same ones.
//
// Values lie below 1e10000 in magnitude: an operation whose value lies above is refused as too
// large. Below, a value keeps its value however small, exact or as an interval, down to where
// MPFR's exponent range ends (context.h); nothing becomes zero unless it is zero.
namespace evaluator {

// One value, exact or approximate; never NaN or infinite. It carries the precision, in bits,
// that it is approximated at where an operation needs an interval; an operation's result carries
// the finer of its operands' precisions. A copy copies the numbers; a move takes them over.
//
// Between operations a value keeps its invariant, which checkInvariant() asserts in debug
// builds: an exact value's terms are in order, distinct, with coefficients in lowest terms and
// not zero, of the forms Term allows; an approximate value's interval has the value's precision
// and holds numbers.
class Number
{
public:
    explicit Number(mpfr_prec_t precision = firstPrecisionBits);
    Number(const Number &other);
    Number(Number &&other) noexcept;
    Number &operator=(const Number &other);
    Number &operator=(Number &&other) noexcept;
    ~Number();

    mpfr_prec_t precision() const { return m_precision; }
    void setPrecision(mpfr_prec_t precision) { m_precision = precision; }
    // Carries `precision` from now on, if it is finer, keeping the value: an approximate value's
    // interval stays as it is, and the next operation on it computes at the finer precision.
    void raisePrecision(mpfr_prec_t precision);

    bool isExact() const { return m_exact; }
    bool isRational() const { return m_exact && m_terms.empty(); }
    bool isZero() const; // exactly zero
    // The rational part of an exact value; the whole value when isRational().
    mpq_srcptr rational() const { return m_rational; }
    // The irrational parts of an exact value, ordered by piPower, then radicand, then logarithm.
    const std::vector<Term> &terms() const { return m_terms; }
    mpfi_srcptr bounds() const { return m_bounds; } // the interval, when approximate

    void setRational(mpq_srcptr value);
    // The rational, for a value to be written into; setExact() then makes it the whole value.
    mpq_ptr writableRational() { return m_rational; }
    // The irrational parts of an exact value, for their coefficients to be changed in place
    // (scaled by a rational that is not zero): their order and factors stay.
    std::vector<Term> &writableTerms() { return m_terms; }
    void setExact()
    {
        m_exact = true;
        m_terms.clear();
    }
    // An exact value: the rational part and the irrational ones, already in order and merged.
    void setTerms(mpq_srcptr rational, std::vector<Term> terms);
    // The interval, at the value's precision, for the value to be written into; the number is
    // approximate from then on.
    mpfi_ptr makeApproximate();

    // Asserts the invariant above in a debug build; does nothing in a release build.
    void checkInvariant() const;

private:
    mpq_t m_rational;
    std::vector<Term> m_terms;
    mpfi_t m_bounds;
    mpfr_prec_t m_precision;
    bool m_exact = true;
    bool m_hasBounds = false;
};

// The extent of the value's interval (interval.h); an exact value has no width.
Extent extentOf(const Number &x);

// The operations of the language. Each changes its first argument and returns Refusal::none, or
// the reason there is no value, leaving the argument unspecified: the value is undefined
// (divisionByZero, pole, domain), lies above the range (tooLarge), or cannot be decided at the
// operands' precision (undecided).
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
void setPi(Number &x, mpfr_prec_t precision);
// The lesser and the greater of two values; either when they are equal.
Refusal minimum(Number &x, const Number &y);
Refusal maximum(Number &x, const Number &y);
// x rounded to `places` decimal places, half away from zero (2.675 to 2 places is 2.68, -2.5 to
// none is -3), an exact value; places is a whole number from -mostRoundPlaces (to tens,
// hundreds, ... where negative) to mostRoundPlaces, else domain.
inline constexpr unsigned long mostRoundPlaces = 1000;
Refusal roundToPlaces(Number &x, const Number &places);

// The value of a decimal number read by numbertext::scanLeadingNumber; tooLarge when it lies
// above the range. The value is exact whatever the number's length; `precision` is the one it
// carries.
Refusal fromDecimal(Number &x, const numbertext::DecimalParts &parts, mpfr_prec_t precision);

// Whether the value, though below the range's upper end, is written as that end or beyond it:
// 1e10000-1e5000 has 50 significant digits of 1e+10000, a text that reads as too large. A
// result is refused as too large then, so that every result text reads back as itself.
bool shownBeyondRange(const Number &x);

// The value with numbertext::resultDigits significant digits, rounded half away from zero and
// written as numbertext::resultText writes it; nothing when the interval of an approximate
// value, or of an exact irrational one at its precision, leaves a digit open.
std::optional<QString> toText(const Number &x);

// The value rounded to `places` decimal places, half away from zero, written as
// numbertext::roundedResultText writes it; nothing when the interval leaves a digit open.
std::optional<QString> toRoundedText(const Number &x, int places);

} // namespace evaluator
