// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// What may stand directly after a number in an amount as Chinese households write it: 万 or 亿,
// multiplying it by a power of ten (3.5万 is 35000), then 元 or 块, a unit that changes nothing
// (3万元, 25块). The evaluator's tokens and the reading of a single amount (amounts.h) both
// take them from this table.
namespace amountunits {

struct Multiplier
{
    char16_t sign;
    int decades; // the power of ten it multiplies by
};

inline constexpr Multiplier multipliers[] = {{u'万', 4}, {u'亿', 8}};
inline constexpr char16_t units[] = {u'元', u'块'};

// The power of ten that `c` multiplies a number by; nothing when it is no multiplier.
constexpr std::optional<int> multiplierDecades(char16_t c)
{
    for (const Multiplier &multiplier : multipliers) {
        if (multiplier.sign == c)
            return multiplier.decades;
    }
    return std::nullopt;
}

constexpr bool isUnit(char16_t c)
{
    for (const char16_t unit : units) {
        if (unit == c)
            return true;
    }
    return false;
}

} // namespace amountunits
