// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "docking.h"

#include "numbertext.h"

#include <cmath>

namespace docking {

double edgeDistance(int keypadLeft, int mainLeft, int mainWidth)
{
    return static_cast<double>(keypadLeft) -
           (static_cast<double>(mainLeft) + static_cast<double>(mainWidth));
}

bool exceeds(double distance, double limit)
{
    return std::fabs(distance) - limit > tolerance;
}

Position dockPosition(int mainLeft, int mainTop, int mainWidth, int extraLeft)
{
    // The sum is exact in double; it is clamped to the int range rather than wrapped.
    const double left = static_cast<double>(mainLeft) + static_cast<double>(mainWidth) +
                        static_cast<double>(extraLeft);
    return {numbertext::toInteger(left), mainTop};
}

} // namespace docking
