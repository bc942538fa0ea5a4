// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// What a save of the settings file writes when another running copy of the program may have
// saved the file since this copy last read or wrote it: only the items this copy changed, over
// the file as it is now, so that every other item stays as the other copy left it.
namespace settingsmerge {

struct Item
{
    QString section;
    QString key;
    QString value;
};

// The content with each item set in turn (inifile::withValue); an item that cannot be stored on
// one line is left out.
QByteArray withItems(const QByteArray &content, const QList<Item> &items);

// `disk` with the items set that this copy changed since it held `base`, the file's content as
// it last read or wrote it: an item counts as unchanged when setting it would leave `base` as it
// is, byte for byte. When `disk` is `base` the result is therefore withItems(disk, items).
QByteArray withChangedItems(const QByteArray &disk, const QByteArray &base,
                            const QList<Item> &items);

} // namespace settingsmerge
