// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

// Docking arithmetic of the keypad window against the main window's right edge. Positions are
// integers on screen; the distance and the tests on it are done in double precision.
namespace docking {

inline constexpr double snapDistance = 15.0; // a keypad edge this close is pulled onto the edge
inline constexpr double holdDistance = 5.0;  // a keypad edge further than this is not docked
inline constexpr double tolerance = 1e-7;

// The signed distance from the main window's right edge to the keypad's left edge.
double edgeDistance(int keypadLeft, int mainLeft, int mainWidth);

// |distance| exceeds the limit by more than the tolerance.
bool exceeds(double distance, double limit);

inline bool withinSnap(double distance)
{
    return !exceeds(distance, snapDistance);
}

inline bool withinHold(double distance)
{
    return !exceeds(distance, holdDistance);
}

struct Position
{
    int left = 0;
    int top = 0;
};

// Where a docked keypad stands: against the main window's right edge, level with its top.
// `extraLeft` shifts the left edge (the program parks the keypad one pixel right of the dock
// position so that its own move handler snaps it back).
Position dockPosition(int mainLeft, int mainTop, int mainWidth, int extraLeft = 0);

} // namespace docking
