// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "outcome.h"

#include <QString>
#include <QStringView>

// The arithmetic evaluator behind the expression box, the history box and the command line.
// Nothing is executed and nothing is kept between calls. A line is read once, in one pass
// without recursion, into a small program (tokens.h reads the tokens); the program is then run
// with the arithmetic of number.h: exact while the value allows, otherwise an interval that holds
// it; a result's digits are written only where they are proven. A run that cannot decide is
// repeated at a finer precision, a bounded number of times, and every value found exact is kept
// from one run to the next rather than computed again. The work of a line is counted (bits of
// precision times operations, plus the size of exact operands) and a line that needs more than
// budget is refused as too costly, the same on every machine.
//
// The language, from the loosest binding to the tightest:
//   1. + and - between terms, left to right. A term that is just a percentage, after + or -,
//      is that share of everything summed before it in the same parentheses: 100+20% = 120,
//      100-20% = 80; a percentage multiplied is a plain factor again: 100-20%*100 = 80.
//   2. * and / between factors, left to right; two factors side by side multiply with the same
//      precedence ("implied multiplication"): 2(3+4), (1+2)(3+4), (2)3, 2√4, 2sin(30), 2π, and
//      so 4÷2(1+1) = 4/2*(1+1) = 4. A number directly after another operand is taken only after
//      a closing parenthesis, π or a name: "2 3" and "2²3" are errors, π2 = 2π.
//   3. Unary signs before a factor: -2^2 = -(2^2) = -4.
//   4. ^, right to left, its exponent may carry signs: 2^3^2 = 2^9, 2^-1 = 0.5.
//   5. The postfixes ² ³ % ! on the operand just before them, left to right: -3² = -9,
//      2^3² = 2^9, 50% = 0.5, 3!^2 = 36, -3! = -6; "%%" is an error.
//   6. Operands: a decimal number, π (also pi), a name, a parenthesised expression, a function
//      applied to a parenthesised expression (sin(30), √(9+7)), or a function applied to a
//      number, π or a name with signs and nothing else (sin 30, sin -30, √2, ∛-8, √π, lg 房租).
//      The function's value is then the operand, so a power or postfix after it applies to that
//      value: sin 30^4 = sin(30)^4, while 4^sin 30 = 4^(sin 30).
// A number may carry 万 (times 10^4) or 亿 (times 10^8) directly after it, exactly: 3.5万 =
// 35000; 元 or 块 after it, or after its 万 or 亿, changes nothing (25元+30元 = 55); ° after it
// is the degrees the angle functions take (sin 30° = 0.5). One multiplier only: 2万5千 is an
// error, and 万 or 亿 without a number before it too.
// Functions, names in any letter case: sqrt (also √), cbrt (also ∛, of negative numbers too),
// abs, lg and log (base 10), log10 and log2 (bases 10 and 2, before "(": log2 alone is lg 2),
// ln; sin, cos, tan, cot of an angle in degrees, and arcsin, arccos, arctan (also asin, acos,
// atan) giving degrees; min(a, b, ...) and max(a, b, ...) of any number of arguments, round(x)
// to a whole number and round(x, n) to n decimal places (n whole, -1000 to 1000; negative to
// tens, hundreds, ...), half away from zero as results are shown: round(2.675, 2) = 2.68. A
// comma (or "，") separates their arguments and is an error anywhere else; the choice of min
// and max is decided on the exact values, and a rounding on the value as every other decision
// is. ! takes the whole numbers 0 to 1000. Blanks
// (space, tab, the full-width space) may stand between tokens. The full-width digits and
// ＋ － ＊ ／ （ ） ． ＾ ％ ！, × ÷ and the minus sign − read as their ASCII counterparts. One
// "=" (or "＝") closing the line is left out: 25+30= is 55.
//
// A name (房租, ans, x1: Latin letters and CJK ideographs, digits after the first character)
// that is no function or constant takes its value from the caller's NameLookup, read exactly as
// a typed number and used like π: 2房租, 房租*12, 房租² and 房租 2 all work. A run of letters
// that is a function's or constant's name is read as that first: sin30 is sin 30, pi2 is 2π.
//
// A value of 1e10000 or more in magnitude anywhere refuses the line as too large, as does a
// result whose 50 significant digits round up to 1e+10000. Nothing smaller becomes zero unless
// it is zero: a value below 1e-10000 keeps its value (context.h).
namespace evaluator {

// The result rounded to `places` decimal places, half away from zero, as the boxes and the
// command line show it, or the reason there is none. A line whose last step is round(x, n),
// parentheses aside, is shown with its n places where `places` is fewer: round(2.675, 2) gives
// 2.68 at 1 place, and at 9 places too; round(2.675, 2)+0 gives 2.7 at 1 place.
Outcome calculate(QStringView expression, int places, const NameLookup &names = {});

// The result with numbertext::resultDigits significant digits, rounded half away from zero, as
// numbertext::resultText writes it, or the reason there is none.
Outcome calculateSignificant(QStringView expression, const NameLookup &names = {});

// calculate() and calculateSignificant() without names, for callers that need only the text:
// the empty text when the expression is refused.
QString evaluateRounded(QStringView expression, int places);
QString evaluate(QStringView expression);

// A function's or constant's name, in any letter case (sin, SQRT, Pi): a name that can never
// stand for a value of the caller's.
bool isReservedName(QStringView name);

} // namespace evaluator
