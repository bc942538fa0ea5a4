// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// What a save of the records file writes when another running copy of the program may have
// saved the file since this copy last read or wrote it. Texts are the history box's, lines
// separated by "\r\n".
//
// `base` is the text this copy last read or wrote, `disk` the file's text now, `box` the history
// box's text now:
// - nothing changed here (box is base): nothing is written, whatever the file holds;
// - nobody else wrote (disk is base): the box, as a single copy saves it;
// - this copy only added lines (box begins with base): the file's text, then this copy's new
//   lines; this holds too when the other copy cleared the file or edited its old lines;
// - the other copy only added lines (disk begins with base): the box, then the other's lines;
// - both changed old lines: the box.
// Added lines are counted from the start of base's last line when base ends inside a line, so
// a line completed in either copy is kept whole; the texts are joined by a line break when the
// first does not end with one. No line of either copy is lost unless both changed old lines.
namespace recordsmerge {

std::optional<QString> mergedRecords(QStringView base, QStringView disk, QStringView box);

} // namespace recordsmerge
