// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "context.h"
#include "outcome.h"
#include "scoped.h"

#include <QString>

#include <gmp.h>
#include <gmpxx.h>
#include <mpfi.h>
#include <mpfr.h>

#include <optional>
#include <string>

// The approximate value: an MPFI interval that holds the true value, and what is read from it
// without a guess. This unit keeps the interval's side of every question, on MPFI and MPFR
// values alone: whether it lies in the range, its sign, whether it holds a whole number, its
// width and magnitude, the interval parts of powers, angles and tiny decimals, and the digits
// that both of its ends give, which is also how a rational is written. It knows nothing of exact
// forms or of the number that holds one or the other (number.h).
namespace evaluator {

// The range's upper end: exactly, and as binary numbers rounded down and up, which an interval
// is compared with. shownHigh is the least magnitude whose result text, rounded to
// numbertext::resultDigits significant digits, is the upper end itself: 10^rangeDecades less
// half a unit of the last digit shown below it.
struct RangeEnds
{
    mpq_class high;
    mpq_class shownHigh;
    Real highDown{precisionBits(precisionLevels - 1)};
    Real highUp{precisionBits(precisionLevels - 1)};
    Real shownHighUp{precisionBits(precisionLevels - 1)};
    RangeEnds();
};
const RangeEnds &rangeEnds();

// After an operation on an interval: one wholly at or above the range's upper end is too large,
// also where MPFR's range overflowed to an infinite end; one with no number in it, without ends
// or reaching over the upper end cannot be decided at this precision; one that holds zero only
// because its ends lie nearer zero than MPFR's range reaches is too small. A value below
// 1e-10000 stays the interval it is: nothing becomes zero unless it is zero.
Refusal rangeOf(mpfi_srcptr b);

// The sign of the interval's points, where they share one; nothing where it holds zero.
std::optional<int> signOf(mpfi_srcptr b);

// Whether the interval holds no whole number.
bool holdsNoWhole(mpfi_srcptr b);

// power := power^k for an interval of |x| and a whole k, which is not zero: by repeated squaring
// where k is small enough, otherwise as exp(k ln |x|), then the sign (-1)^k for a negative x.
// Where x's sign is not known (`sign` is nothing) and k > 0, the power of an odd k lies between
// the powers' ends -|x|^k and |x|^k, of an even one between 0 and |x|^k.
void wholePower(mpfi_ptr power, mpz_srcptr k, std::optional<int> sign);

// For arcsin and arccos: domain outside [-1, 1]; an interval that reaches past -1 or 1 cannot
// be decided.
Refusal unitRange(mpfi_srcptr b);

// An angle in degrees, in radians, and back.
void degreesToRadians(mpfi_ptr angle);
void radiansToDegrees(mpfi_ptr angle);

// Whether an angle in radians is so wide that it takes every value of the period (7 > 2π).
bool spansTurn(mpfi_srcptr radians);

// digits * 10^scale, negated where `negative`, for a scale far below zero, at the precision of
// `out`.
void decimalInterval(mpfi_ptr out, const std::string &digits, long long scale, bool negative);

// The size of a value and of its uncertainty, as powers of two: enough to tell how much each
// part of an expression adds to the width of its result.
struct Extent
{
    static constexpr long none = -1'000'000; // zero: no width, or no magnitude
    long width = none;     // the interval's width is below 2^width; none when exact
    long magnitude = none; // every point of the interval is below 2^magnitude in magnitude
    long least = none;     // every point is at least 2^least in magnitude; none when 0 is in it
};

// Only the powers of two matter: MPFI rounds the width and the largest magnitude up and the
// least down, at a few bits, which is the precision an exact value's extent is taken at.
inline constexpr mpfr_prec_t extentBits = 64;

// The extent of the interval's points; without a width where the value they hold is exact.
Extent extentOfInterval(mpfi_srcptr bounds, bool exact);

// A rational with numbertext::resultDigits significant digits, rounded half away from zero and
// written as numbertext::resultText writes it.
QString rationalText(mpq_srcptr v);

// A rational rounded to `places` decimal places, written as numbertext::roundedResultText
// writes it; a value of 10^50 or more, which has no places to round, keeps 50 significant
// digits, as the result text does.
QString roundedRationalText(mpq_srcptr v, int places);

// The text of rationalText or roundedRationalText that both ends of the interval give; nothing
// where they differ.
std::optional<QString> intervalText(mpfi_srcptr bounds);
std::optional<QString> roundedIntervalText(mpfi_srcptr bounds, int places);

} // namespace evaluator
