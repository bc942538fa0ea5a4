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

// 1/x of a value no larger than this in magnitude shows divisorIsZeroText.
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

// What a function key shows for the keypad box's text (one that passed the input check).
struct Shown
{
    QString text;
    bool value = false; // a result, rounded; otherwise the box shows why there is none
};

// The key's value computed by the evaluator, exactly where it is exact and angles in degrees,
// from the number the text stands for (a well-formed text is the decimal it writes, any other
// what text to number reads), rounded to `places` decimal places half away from zero. Where
// there is no value: divisorIsZeroText for tan at odd multiples of 90, cot at multiples of 180
// (by the value: 90, 90.0, -90 and 270 alike) and 1/x of a value no larger than the threshold;
// else the reason in the words the boxes use (开方 of a negative number: 超出定义域).
Shown functionText(FunctionKey key, QStringView text, int places);

// The completed power as the keypad shows it: not rounded.
QString powerText(double base, double exponent);

} // namespace keypadfunctions
