// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "placeslist.h"

#include <QString>

// The settings file keeps the decimal-places list's index (not the places) as the item 保留位数.
namespace decimalplaces {

inline constexpr char16_t section[] = u"保留位数";
inline constexpr char16_t key[] = u"保留位数";

// The list's index that the item's stored text stands for: the text as a whole number (empty or
// other text is 0, a fraction is truncated, a value beyond the int range clamped).
int storedIndex(const QString &itemText);

// The places the window uses with the settings file at `path`, read as it reads them at
// start-up: the stored index, then the places at that index. Only reads the file.
int storedIn(const QString &path);

} // namespace decimalplaces
