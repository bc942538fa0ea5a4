// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "evaluator.h"
#include "outcome.h"

#include <gmpxx.h>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <map>
#include <optional>
#include <string>
#include <string_view>

// The evaluator's results checked against exact rational arithmetic (GMP's C++ interface,
// computed here on its own): the exact value of + - * /, signs, percentages, whole powers, and
// of powers, factorials and functions where their values are rational, and the text the program
// must show for it rounded to 0..9 places, half away from zero, digit for digit; for a failure,
// its reason where that is certain.
//
// The evaluator keeps such values exact while they are small; a value that outgrows that is
// approximated with a proven bound, and the outcome is then marked approximate: its digits must
// still be right, but at a tie the evaluator may refuse to round. Where the evaluator's range
// leaves its result open, the outcome is `unsure` and nothing is claimed. Elsewhere the
// evaluator must agree: fail where the exact arithmetic fails, and otherwise show the same
// digits at every place count, except where the exact value is not itself a tie but lies closer
// to one than 10^-40 times its own size, or has more digits before the point than a result's
// 50 leave room for.
namespace exact {

// Fails: division by zero, zero to a negative power, a value beyond the range, or outside a
// function's domain or at its pole.
using Kind = oracle::Kind;
using Function = oracle::Function;

// A sum of logarithms of rationals, rational multiples of them and rationals, in a form of its
// own: a vector over the natural logarithms of primes and, for base e, over 1 (key 1); its value
// is the vector's sum, divided by ln 10 for base 10. The natural logarithms of primes and 1 are
// linearly independent over the rationals, so a vector's value is rational exactly when it has
// no component but 1's (base e), or is a multiple of ln 2 + ln 5 = ln 10 (base 10). Only the
// logarithms of numbers whose primes are below 100 are held so: the evaluator always finds
// those.
struct LogarithmSum
{
    bool common = false;
    std::map<unsigned long, mpq_class> components;
};

struct Outcome : oracle::Outcome<mpq_class>
{
    bool approximate = false; // the evaluator may hold an approximation of it
    // For a failure, the reason the evaluator gives, where it is certain: the step that fails
    // has exact operands, and every step after it has one operand that is a value, or two that
    // fail for the same reason. Refusal::none where it is not certain.
    evaluator::Refusal refusal = evaluator::Refusal::none;
    // For an approximation: the bits of its precision that cancellations, products and powers
    // may have taken from it, beyond which the outcome is unsure.
    long lostBits = 0;
    // For an unsure outcome, its value where that is a LogarithmSum that is not rational: held
    // exactly by the evaluator, it decides zero, whole numbers and change of base as a rational
    // value does.
    std::optional<LogarithmSum> logarithms = std::nullopt;
};

// A decimal number written with these digits and this power of ten, as the evaluator reads it.
Outcome number(std::string_view integerDigits, std::string_view fractionDigits,
               long long exponent = 0);

Outcome negate(const Outcome &x);
Outcome add(const Outcome &x, const Outcome &y);
Outcome subtract(const Outcome &x, const Outcome &y);
Outcome multiply(const Outcome &x, const Outcome &y);
Outcome divide(const Outcome &x, const Outcome &y);
// A whole exponent of at most maxExponent in magnitude, held exactly, as is a power of a
// rational exponent p/q (q and |p| at most maxExponent) where the base is a q-th power: 8^(1/3)
// = 2, 0.25^-1.5 = 8. A negative base fails for an exponent that is not whole. Any other is
// unsure.
Outcome raise(const Outcome &base, const Outcome &exponent);
inline constexpr int maxExponent = 10'000;
// x%, a hundredth of x.
Outcome percent(const Outcome &x);
// n! for a whole n from 0 to 1000; any other value fails.
Outcome factorial(const Outcome &x);
// The function's value where it is rational, and its failure at a pole or outside its domain;
// unsure elsewhere. Angles are in degrees, reduced exactly however large: sin and cos are
// rational at multiples of 90 degrees and 30 degrees off them, tan and cot at multiples of 45,
// and nowhere else (the angles being rational); arcsin and arccos give whole degrees for 0,
// ±1/2, ±1, arctan for 0 and ±1; √ and ∛ of squares and cubes of rationals, lg of powers of
// ten and ln 1 are rational too, abs always. lg and ln of a rational whose primes lie below 100
// are held as a LogarithmSum: sums and rational multiples of them stay such sums, their
// quotient is rational where they are proportional, and 10^m to one of base 10 is the product of
// the powers of its primes (10^(lg 2) = 2).
Outcome apply(Function function, const Outcome &x);
// The lesser and the greater of two values.
Outcome minimum(const Outcome &x, const Outcome &y);
Outcome maximum(const Outcome &x, const Outcome &y);
// x rounded to a whole number n of decimal places, -1000 to 1000 (negative: to tens, hundreds,
// ...), half away from zero; any other n fails. Unsure for an approximation, which may lie on
// either side of a tie.
Outcome round(const Outcome &x, const Outcome &places);

// x after a term m·π was added to it and taken off again, π*m+x-π*m (m = 1 for π-π+x): x
// itself where the evaluator holds the sum exactly, π's term beside x; unsure where x is
// approximated or the two may outgrow the size held exactly.
Outcome withPiTermCancelled(const Outcome &x, const Outcome &m);

// The decimal digits of a value that has finitely many, for writing it as a number: the value
// is integerDigits.fractionDigits, negative or not. Nothing for a value such as 1/3.
struct Decimal
{
    bool negative = false;
    std::string integerDigits;
    std::string fractionDigits;
};
std::optional<Decimal> decimal(const mpq_class &value);

// What the program shows for the value rounded to `places` (0..9) decimal places: the value
// rounded half away from zero, written plainly ("-12.5", "0"). Nothing where no claim is made:
// an outcome other than a value, a value the evaluator may hold less exactly than the rounding
// needs, a near tie, or a value of 10^(49 - places) or more.
std::optional<QString> shownText(const Outcome &expected, int places);

// A count of 10^-places units, given by its decimal digits, written as the program shows a
// rounded result: "1250" at 2 places is "12.5", "5" at 3 places "0.005"; `negative` puts a
// sign before any count but zero.
std::string unitsText(std::string digits, int places, bool negative);

// What a comparison looked at, for a test to make sure it looked at something.
struct Tally
{
    int expressions = 0;
    int failures = 0;    // outcomes that must fail, and did
    int unsure = 0;      // outcomes not decided
    int comparisons = 0; // place counts compared digit for digit
    int ties = 0;        // of these, exact ties, which round away from zero
    int skipped = 0;     // place counts left out: near a tie, or too many digits
};

// Compares what the evaluator shows for the expression (evaluator::evaluateRounded, empty for
// a failure) with the outcome at every place count from 0 to 9: an empty text on agreement,
// otherwise what differs. A failure whose reason is certain must be refused for that reason. A
// value whose 50 significant digits round to 1e+10000 must be refused as too large.
QByteArray compare(const Outcome &expected, QStringView expression, Tally *tally = nullptr);

// The outcome in words, for a failure message.
QByteArray describe(const Outcome &outcome);

} // namespace exact
