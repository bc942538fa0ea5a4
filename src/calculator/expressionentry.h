// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "accountline.h"

#include <QString>

class MainWindow;
class QWidget;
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

// Where Enter was pressed: the expression box logs its line in the history and shows the result
// as autoClear says; a history line gets "=" and the result at the end of the history, and the
// expression box the result alone.
enum class EnterSource
{
    ExpressionBox,
    HistoryLine
};

// Both Enter keys' one road: evaluates the line (with the lines above it, for a total), stores
// lastResult, logs it in the history, shows it in red in the expression box and copies it as
// the auto-copy boxes ask, in plain digits. The decimal places come from the decimal-places
// list and the grouping from "千位分隔", both read at this moment. False, and nothing changed,
// when the line is refused.
bool evaluateAndShow(MainWindow &window, AppState &state, EnterSource source, const QString &line,
                     const accountline::LinesAbove &linesAbove);

// The lines of the history box from `line` upwards, for a total.
accountline::LinesAbove historyLinesFrom(const MainWindow &window, int line);

// "复制大写金额": the amount of the text in capitals on the clipboard; where the text holds no
// amount or one too large, a short message beside `box` and the clipboard left alone.
void copyCapitalAmount(QWidget *box, const QString &text);
