// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringList>

// The decimal places results are rounded to, and the list 组合框1 on the settings page that
// chooses them: its items are the places 1 to 9, in order, so item i stands for i + 1 places.
// The window, the keypad, the settings file and the command line all map through here.
namespace decimalplaces {

inline constexpr int fewest = 1;
inline constexpr int most = 9;

// Places a user may choose: 1 to 9.
constexpr bool inRange(int places)
{
    return places >= fewest && places <= most;
}

// The list's items, "1" to "9".
QStringList listItems();

// The places the list shows at `index`: 1 at index 0, as on a first start, up to 9. Any other
// index leaves the list without a choice, and results are then rounded to whole numbers: 0.
int atListIndex(int index);

} // namespace decimalplaces
