// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "settings.h"
#include "settingsmerge.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The settings model as the settings file writes it: each item by its section and key, a flag
// as "真" or "假", an integer in decimal digits, a text as it stands. The file keeps the
// decimal-places list's index (not the places) as the item 保留位数.
namespace settingsfile {

// The item's value as the settings file writes it.
QString itemText(const Settings &settings, Settings::Item item);

// The item as the file content holds it, before the model's range: a bool for a flag, an int
// for an integer, a QString for a text. A missing item reads as the empty text: a false flag,
// the integer 0, the empty text. Only "真" is a true flag; an integer's text is read as a whole
// number (other text is 0, a fraction is truncated, a value beyond the int range clamped).
QVariant storedValue(const QByteArray &content, Settings::Item item);

// Gives the model every item the file content holds, as storedValue reads it, in the order of
// the items.
void readItems(const QByteArray &content, Settings &settings);

// The skin file that a skin list's index stands for; nothing for an index without one.
using SkinFileAt = std::function<std::optional<QString>(int index)>;

// The items a save writes, in order: the window position only while savesPosition(); the skin
// index as the list shows it (-1 for one without a skin) and the skin file it stands for (none
// for an index without one). `autoClear` is never stored.
QList<settingsmerge::Item> itemsToSave(const Settings &settings, const SkinFileAt &skinFileAt);
// The skin index and skin file alone, as the skin list writes them when a user chooses.
QList<settingsmerge::Item> skinItems(const Settings &settings, const SkinFileAt &skinFileAt);
// The history box's font size, face and colour, in that order.
QList<settingsmerge::Item> fontItems(const Settings &settings);

// The places the window uses with the settings file at `path`, read as it reads them at
// start-up. Only reads the file.
int decimalPlacesIn(const QString &path);

} // namespace settingsfile
