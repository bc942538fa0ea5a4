// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keypadfunctions.h"

#include "numbertext.h"

#include <algorithm>
#include <cmath>

namespace keypadfunctions {

// Computes what the function and power keys show. Keypad runs the character check first;
// functionValue then parses the same text once and picks the formula by key, with an empty
// optional for a fired guard. Nothing here rounds or keeps state.
bool passesInputCheck(QStringView text, InputPattern pattern)
{
    const auto allowed = [pattern](QChar c) {
        return (c >= u'0' && c <= u'9') || c == u'-' || c == u'.' ||
               (pattern == InputPattern::Power && c == u'^');
    };
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), allowed);
}

double toRadians(double degrees)
{
    // 90 gives 282.743338815 / 180 = 1.57079632675, just below half pi, so tan of "90.0" is a
    // large finite number.
    const double product = degrees * degreeFactor;
    return product / degreeDivisor;
}

std::optional<double> functionValue(FunctionKey key, QStringView text)
{
    const double x = numbertext::textToNumber(text);
    switch (key) {
    case FunctionKey::Square:
        return std::pow(x, 2.0);
    case FunctionKey::Cube:
        return std::pow(x, 3.0);
    case FunctionKey::SquareRoot:
        // A negative x gives NaN, which is returned as a value, not as nothing.
        return std::sqrt(x);
    case FunctionKey::Sine:
        return std::sin(toRadians(x));
    case FunctionKey::Cosine:
        return std::cos(toRadians(x));
    case FunctionKey::Tangent:
        // The guard compares the text, not the value: "90.0" and "-90" are computed.
        if (text == u"90")
            return std::nullopt;
        return std::tan(toRadians(x));
    case FunctionKey::Cotangent:
        if (text == u"0")
            return std::nullopt;
        return 1.0 / std::tan(toRadians(x));
    case FunctionKey::Reciprocal:
        // The sign is ignored: -0.00000005 gives nothing, while 0.000001 gives about 1000000.
        if (std::fabs(x) <= reciprocalThreshold)
            return std::nullopt;
        return 1.0 / x;
    }
    return std::nullopt;
}

QString powerText(double base, double exponent)
{
    return numbertext::numberToText(std::pow(base, exponent));
}

} // namespace keypadfunctions
