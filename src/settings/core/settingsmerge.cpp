// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsmerge.h"

#include "inifile.h"

#include <optional>

namespace settingsmerge {

namespace {

std::optional<QByteArray> withItem(const QByteArray &content, const Item &item)
{
    return inifile::withValue(content, item.section, item.key, item.value);
}

} // namespace

QByteArray withItems(const QByteArray &content, const QList<Item> &items)
{
    QByteArray updated = content;
    for (const Item &item : items) {
        if (const std::optional<QByteArray> next = withItem(updated, item))
            updated = *next;
    }
    return updated;
}

QByteArray withChangedItems(const QByteArray &disk, const QByteArray &base,
                            const QList<Item> &items)
{
    // Items are independent lines: setting one never changes whether another holds its value.
    QList<Item> changed;
    for (const Item &item : items) {
        const std::optional<QByteArray> inBase = withItem(base, item);
        if (inBase && *inBase != base)
            changed.append(item);
    }
    return withItems(disk, changed);
}

} // namespace settingsmerge
