// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

class MainWindow;
struct AppState;

// The history box's Enter key, its two buttons and the records file.

// Key-down of the history box: Enter evaluates the caret's line; every key goes through.
void evaluateHistoryLine(MainWindow &window, AppState &state, int keyCode);
void clearHistory(MainWindow &window); // 按钮5 "清空"
void saveRecords(const MainWindow &window, const AppState &state);
void loadRecords(MainWindow &window, const AppState &state);
