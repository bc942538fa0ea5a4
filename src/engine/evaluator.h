// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "number.h"

#include <QString>
#include <QStringView>

#include <optional>

// The arithmetic evaluator behind the expression box and the history box. Nothing is executed
// and nothing is kept between calls; any input is read in one pass, without recursion, in time
// linear in its length. Tokens are read in tokens.h, and the arithmetic is that of number.h:
// exact while the value is rational, otherwise an interval that holds it; a result's digits are
// written only where they are proven. An evaluation that cannot decide is run again at a finer
// precision, a bounded number of times.
//
// The language, from the loosest binding to the tightest:
//   1. + and - between terms, left to right. A term that is just a percentage, after + or -,
//      is that share of everything summed before it in the same parentheses: 100+20% = 120,
//      100-20% = 80; a percentage multiplied is a plain factor again: 100-20%*100 = 80.
//   2. * and / between factors, left to right; two factors side by side multiply with the same
//      precedence ("implied multiplication"): 2(3+4), (1+2)(3+4), (2)3, 2√4, 2sin(30), 2π, and
//      so 4÷2(1+1) = 4/2*(1+1) = 4. A number directly after another operand is taken only after
//      a closing parenthesis or π: "2 3" and "2²3" are errors, π2 = 2π.
//   3. Unary signs before a factor: -2^2 = -(2^2) = -4.
//   4. ^, right to left, its exponent may carry signs: 2^3^2 = 2^9, 2^-1 = 0.5.
//   5. The postfixes ² ³ % ! on the operand just before them, left to right: -3² = -9,
//      2^3² = 2^9, 50% = 0.5, 3!^2 = 36, -3! = -6; "%%" is an error.
//   6. Operands: a decimal number, π (also pi), a parenthesised expression, a function applied
//      to a parenthesised expression (sin(30), √(9+7)), or a function applied to a number with
//      signs and nothing else (sin 30, sin -30, √2, ∛-8). The function's value is then the
//      operand, so a power or postfix after it applies to that value: sin 30^4 = sin(30)^4,
//      while 4^sin 30 = 4^(sin 30).
// Functions, names in any letter case: sqrt (also √), cbrt (also ∛, of negative numbers too),
// abs, lg and log (base 10), ln; sin, cos, tan, cot of an angle in degrees, and arcsin, arccos,
// arctan (also asin, acos, atan) giving degrees, all exact wherever the value is rational. ! takes
// the whole numbers 0 to 1000. Blanks (space, tab, the full-width space) may stand between tokens.
// The full-width digits and ＋ － ＊ ／ （ ） ． ＾ ％ ！, × ÷ and the minus sign − read as their
// ASCII counterparts.
//
// Every failure is the same: a syntax error, empty input, any other character, an unknown
// name, division by zero, a value outside a function's domain (sqrt(-1), tan(90), 0^-1,
// (-8)^(1/3), lg 0, arcsin 2, 3.5!), a value of 1e10000 or more in magnitude anywhere, too deep
// nesting. A value below 1e-10000 in magnitude counts as zero.
namespace evaluator {

// Nesting deeper than this many parentheses (a function's count too) is rejected.
inline constexpr int maxNesting = 1000;

// The value of the expression, or nothing when it cannot be evaluated; the value's interval is
// at the precision that decided every step.
std::optional<Number> evaluateNumber(QStringView expression);

// The result with numbertext::resultDigits significant digits, rounded half away from zero, as
// numbertext::resultText writes it; the empty text is the one failure signal, also where the
// highest precision cannot prove a digit.
QString evaluate(QStringView expression);

// The result rounded to `places` decimal places, half away from zero, as the boxes and the
// command line show it; the empty text is the one failure signal.
QString evaluateRounded(QStringView expression, int places);

} // namespace evaluator
