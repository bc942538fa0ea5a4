// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fontchooser.h"

class QWidget;
class Settings;
struct AppState;
struct FilePlace;

// The settings model in the settings file, item by item. Another running copy of the program
// may save the same file: each save rereads it under a lock and keeps the items it holds, except
// those this copy writes.

// Writes the items whose values this copy changed since it last read or wrote the file; the
// main window's position only while "保存窗口位置" is ticked (otherwise a stored position stays
// in the file). Written over a file this copy alone wrote, that gives the same bytes as writing
// every item.
void saveSettings(const QWidget &mainWindow, Settings &settings, AppState &state);
// Reads every item into the model, remembers the file's bytes, and moves the main window to the
// stored position when it lies inside the screen. Stored values the program cannot use (a font
// size or colour out of range) are skipped.
void loadSettings(QWidget &mainWindow, Settings &settings, AppState &state);

// The three font items as stored; missing ones read as 0 and the empty text.
FontChoice readFontItems(const FilePlace &settingsFile);
// Writes the history box's font size, face and colour, in that order.
void writeFontItems(const Settings &settings, AppState &state);
// Writes the skin list's index and the skin file it stands for (nothing for an index without
// a skin file).
void writeSkinItems(const Settings &settings, AppState &state);
