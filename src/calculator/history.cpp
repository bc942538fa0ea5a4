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
    // Only the caret's line is read, so a long history costs no more than a short one.
    const int lines = lineCount(history);
    const int line = lineFromChar(history, getSelectionStart(history));
    if (line >= lines)
        return;
    const QString expression = lineText(history, line);
    if (expression.isEmpty())
        return;
    const QString rounded = evaluateRounded(window, expression);
    if (rounded.isEmpty())
        return;
    state.lastResult = rounded;
    // The result goes after the last character of the whole text, and the caret with it, so the
    // line break that Enter inserts next lands at the end.
    appendText(history, u'=' + state.lastResult);
    QLineEdit *box = window.expressionBox();
    setText(box, QString());
    appendText(box, state.lastResult);
    setTextColour(box, red);
    copyAfterEvaluation(window, expression, state.lastResult);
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
