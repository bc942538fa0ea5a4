// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>

class MainWindow;
struct AppState;

// Handlers of the expression box and the four buttons below it.

// The box shows the last result: its text equals lastResult and its colour is red.
bool showsLastResult(const MainWindow &window, const AppState &state);
// Empties the box and turns it blue when it shows the last result; otherwise does nothing.
void clearShownResult(MainWindow &window, const AppState &state);
// Enter in the expression box (and the keypad's "=").
void evaluateExpression(MainWindow &window, AppState &state);
// Key-down of the expression box; true when the key is swallowed.
bool onExpressionKeyDown(MainWindow &window, AppState &state, int keyCode);

void insertLastResult(MainWindow &window, const AppState &state); // 按钮1 "上次结果"
void cacheExpression(MainWindow &window, AppState &state);        // 按钮2 "缓存"
void insertCachedText(MainWindow &window, const AppState &state); // 按钮3 "↑"
void clearExpression(MainWindow &window);                         // 按钮4 "C"

// The expression's value rounded to the places chosen in the decimal-places list (read at this
// moment), or the empty text when the evaluator rejects the expression.
QString evaluateRounded(const MainWindow &window, const QString &expression);
// Puts the result, or the formula, on the clipboard as the two auto-copy boxes ask.
void copyAfterEvaluation(const MainWindow &window, const QString &expression,
                         const QString &result);
