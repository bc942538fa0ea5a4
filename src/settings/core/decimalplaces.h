// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

// The decimal places results are rounded to. The settings page offers 1 to 9 in its list
// 组合框1, and the settings file keeps the list's index (not the places) as the item 保留位数.
namespace decimalplaces {

inline constexpr int fewest = 1;
inline constexpr int most = 9;

inline constexpr char16_t section[] = u"保留位数";
inline constexpr char16_t key[] = u"保留位数";

// The places the list shows at `index`: 1 at index 0, as on a first start, up to 9. Any other
// index leaves the list without a choice, and the window then rounds to whole numbers: 0.
int atListIndex(int index);

// The places the window uses with the settings file at `path`, read as it reads them at
// start-up: the item as a whole number (empty or other text is 0, a fraction is truncated, a
// value beyond the int range clamped), then as the list's index. Only reads the file.
int storedIn(const QString &path);

} // namespace decimalplaces
