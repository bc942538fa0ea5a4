// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "fontchooser.h"

#include <QString>

class MainWindow;
struct AppState;
struct FilePlace;

// The user's choices in the settings file, item by item.

// Writes every item from the controls and the state, the window position only while
// "保存窗口位置" is ticked (otherwise a stored position stays in the file).
void saveSettings(const MainWindow &window, const AppState &state);
// Reads every item back into the controls and the state. Stored values the program cannot use
// (a window position off the screen, a font size or colour out of range) are skipped.
void loadSettings(MainWindow &window, AppState &state);

// The three font items as stored; missing ones read as 0 and the empty text.
FontChoice readFontItems(const FilePlace &settingsFile);
// Writes the history box's font size, face and colour, in that order.
void writeFontItems(const MainWindow &window, const FilePlace &settingsFile);
// Writes the skin list's index and the skin file it stands for (nothing for an index without
// a skin file).
void writeSkinItems(const FilePlace &settingsFile, int skinIndex);
