// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class QColor;

// The settings model and the settings file keep the history box's colour as one integer,
// 0x00BBGGRR: red in the lowest byte, blue in the third. The widgets work in QColor; this is the
// one place that turns one into the other. (The model stays QtCore-only, like every core
// library that reads it.)
namespace storedcolour {

// The colour of an integer within the model's range for it; an invalid QColor for any other.
QColor toColour(int stored);
// The integer of a valid colour, its alpha dropped.
int toStored(const QColor &colour);

} // namespace storedcolour
