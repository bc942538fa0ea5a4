// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordsmerge.h"

namespace recordsmerge {

namespace {

constexpr QStringView lineBreak = u"\r\n";

// Where the line that holds the end of `base` begins: the lines added after base are counted
// from there.
qsizetype lastLineStart(QStringView base)
{
    return base.lastIndexOf(u'\n') + 1;
}

// `head`, then the lines of `added` on lines of their own.
QString joined(QStringView head, QStringView added)
{
    QString text = head.toString();
    if (!head.isEmpty() && !head.endsWith(u'\n') && !added.isEmpty())
        text += lineBreak;
    text += added;
    return text;
}

} // namespace

std::optional<QString> mergedRecords(QStringView base, QStringView disk, QStringView box)
{
    if (box == base)
        return std::nullopt;
    if (disk == base)
        return box.toString();
    const qsizetype addedFrom = lastLineStart(base);
    if (box.startsWith(base))
        return joined(disk, box.sliced(addedFrom));
    if (disk.startsWith(base))
        return joined(box, disk.sliced(addedFrom));
    return box.toString();
}

} // namespace recordsmerge
