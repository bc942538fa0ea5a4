// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What the keypad's function keys and its power key compute from the text of the keypad box.
namespace keypadfunctions {

// Shown in the keypad box when tan, cot or 1/x would divide by (nearly) zero.
inline constexpr QStringView divisorIsZeroText = u"错误！除数为0";

// Degrees become radians as (x * degreeFactor) / degreeDivisor, in that order. The factor is
// a ten-decimal value, not the double nearest to pi, and unrounded results show the difference.
inline constexpr double degreeFactor = 3.1415926535;
inline constexpr double degreeDivisor = 180.0;
inline constexpr double reciprocalThreshold = 1e-7;

enum class InputPattern
{
    Function, // digits, '-' and '.'
    Power     // the same and '^'
};

// The keys act only on a non-empty text made of the pattern's characters alone, in any order
// and number; whether it is a well-formed number is not asked.
bool passesInputCheck(QStringView text, InputPattern pattern);

enum class FunctionKey
{
    Square,
    Cube,
    SquareRoot,
    Sine,
    Cosine,
    Tangent,
    Cotangent,
    Reciprocal
};

double toRadians(double degrees);

// The unrounded value a function key shows for the keypad box's text, or nothing when its
// guard fires (tan of "90", cot of "0", 1/x of a value no larger than the threshold) and the
// divisor-is-zero text is shown instead. Values outside the finite range pass through.
std::optional<double> functionValue(FunctionKey key, QStringView text);

// The completed power as the keypad shows it: not rounded.
QString powerText(double base, double exponent);

} // namespace keypadfunctions
