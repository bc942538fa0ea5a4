// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history.h"

#include "appstate.h"
#include "controls.h"
#include "expressionentry.h"
#include "filecodec.h"
#include "mainwindow.h"

#include <QLineEdit>
#include <QPlainTextEdit>

using namespace controls;

void evaluateHistoryLine(MainWindow &window, AppState &state, int keyCode)
{
    if (keyCode != key::enter)
        return;
    QPlainTextEdit *history = window.historyBox();
    // Only the caret's line is read (and for a total the block above it), so a long history
    // costs no more than a short one.
    const int lines = lineCount(history);
    const int line = lineFromChar(history, getSelectionStart(history));
    if (line >= lines)
        return;
    const QString expression = lineText(history, line);
    if (expression.isEmpty())
        return;
    evaluateAndShow(window, state, EnterSource::HistoryLine, expression,
                    historyLinesFrom(window, line - 1));
}

void clearHistory(MainWindow &window)
{
    setText(window.historyBox(), QString());
    setFocus(window.expressionBox());
}

void saveRecords(const MainWindow &window, const AppState &state)
{
    // A failed write leaves the previous file as it was; like every file error it stays silent.
    filecodec::writeFileAtomically(state.recordsFile.path,
                                   filecodec::encode(getText(window.historyBox())));
}

void loadRecords(MainWindow &window, const AppState &state)
{
    setText(window.historyBox(),
            filecodec::decode(filecodec::readWholeFile(state.recordsFile.readPath())));
}
