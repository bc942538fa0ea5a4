// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class MainWindow;
struct AppState;

// The history box's Enter key, its two buttons and the records file.

// Key-down of the history box: Enter evaluates the caret's line; every key goes through.
void evaluateHistoryLine(MainWindow &window, AppState &state, int keyCode);
void clearHistory(MainWindow &window); // 按钮5 "清空"
// Writes the history box into the records file. When another running copy has saved the file
// since this one last read or wrote it, the two are merged (recordsmerge.h) and the box then
// shows what was written. Nothing is written when the file already holds the box's text, nor
// when another copy has saved and this box has not changed since.
void saveRecords(MainWindow &window, AppState &state);
// Fills the history box from the records file and remembers the file's bytes.
void loadRecords(MainWindow &window, AppState &state);
