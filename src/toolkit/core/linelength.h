// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// How long a line the text boxes take from the user.
//
// Qt lays out a box's whole line again at every repaint and key press, at about 0.3 µs a
// character in a release build: a pasted line of megabytes kept the program busy for seconds at
// each blink of the caret, while a line of the longest length below repaints in about 10 ms.
// A paste or a drop that would make a line longer is refused as a whole, and in a one-line box
// any edit by the user is; the box keeps what it had, and text is never cut. Lines the program
// writes itself and lines read from the records file are taken whatever their length.
namespace linelength {

// In UTF-16 code units, as QString counts them.
inline constexpr qsizetype longest = 32'767;

// The longest line made by inserting text where a line has `before` characters in front of the
// insertion and `after` characters behind it (the same line, or another one when the insertion
// replaces a selection that spans lines). LF, CR, CR LF and U+2029 in the text break lines, as
// they do in a multi-line box.
qsizetype afterInsertion(qsizetype before, QStringView text, qsizetype after);

} // namespace linelength
