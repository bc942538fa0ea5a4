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
// exact wherever the value has at most 50 significant digits, otherwise right to far more.
//
// The language, from the loosest binding to the tightest:
//   1. + and - between terms, left to right.
//   2. * and / between factors, left to right; two factors side by side multiply with the same
//      precedence ("implied multiplication"): 2(3+4), (1+2)(3+4), (2)3, 2√4, 2sin(30), and so
//      4÷2(1+1) = 4/2*(1+1) = 4. A number directly after another operand is taken only after a
//      closing parenthesis: "2 3" and "2²3" are errors.
//   3. Unary signs before a factor: -2^2 = -(2^2) = -4.
//   4. ^, right to left, its exponent may carry signs: 2^3^2 = 2^9, 2^-1 = 0.5.
//   5. The postfix squares and cubes ² ³ on the operand just before them: -3² = -9, 2^3² = 2^9.
//   6. Operands: a decimal number, a parenthesised expression, a function applied to a
//      parenthesised expression (sin(30), √(9+7)), or a function applied to a number with signs
//      and nothing else (sin 30, sin -30, √2). The function's value is then the operand, so a
//      power, square or cube after it applies to that value: sin 30^4 = sin(30)^4 = (sin 30)^4,
//      while 4^sin 30 = 4^(sin 30).
// Functions, names in any letter case: sqrt (also written √), and sin, cos, tan, cot of an
// angle in degrees, exact at multiples of 30 and 90. Blanks (space, tab, the full-width space)
// may stand between tokens. The full-width digits and ＋ － ＊ ／ （ ） ． ＾, × ÷ and the minus
// sign − read as their ASCII counterparts.
//
// Every failure is the same: a syntax error, empty input, any other character, an unknown
// name, division by zero, a value outside a function's domain (sqrt(-1), tan(90), 0^-1,
// (-8)^(1/3)), a value of 1e1000 or more in magnitude anywhere, too deep nesting. A value
// below 1e-1000 in magnitude counts as zero.
namespace evaluator {

// Nesting deeper than this many parentheses (a function's count too) is rejected.
inline constexpr int maxNesting = 1000;

// The value of the expression, or nothing when it cannot be evaluated.
std::optional<Number> evaluateNumber(QStringView expression);

// The result with numbertext::resultDigits significant digits, as numbertext::resultText writes
// it; the empty text is the one failure signal.
QString evaluate(QStringView expression);

} // namespace evaluator
