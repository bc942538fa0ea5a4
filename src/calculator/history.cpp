// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history.h"

#include "appstate.h"
#include "controls.h"
#include "expressionentry.h"
#include "filecodec.h"
#include "mainwindow.h"
#include "recordsmerge.h"
#include "savelock.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <optional>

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

void saveRecords(MainWindow &window, AppState &state)
{
    const FilePlace &file = state.recordsFile;
    QPlainTextEdit *history = window.historyBox();
    const QString box = getText(history);
    QByteArray data = filecodec::encode(box);
    // Another running copy may save the same file: the saves take turns, and each reads the file
    // again to keep what the other saved since this copy last read or wrote it.
    const SaveLock lock(file.path);
    const std::optional<QByteArray> &asRead = state.recordsAsRead;
    std::optional<QString> merged;
    if (asRead) {
        const QString readFrom = file.readPath();
        const QByteArray disk = filecodec::readWholeFile(readFrom);
        if (disk == *asRead) {
            if (data == disk && readFrom == file.path && QFileInfo::exists(readFrom))
                return; // the file already holds the box: it stays untouched
        } else {
            merged = recordsmerge::mergedRecords(asBoxText(filecodec::decode(*asRead)),
                                                 asBoxText(filecodec::decode(disk)), box);
            if (!merged)
                return;
            data = filecodec::encode(*merged);
        }
    }
    // A failed write leaves the previous file as it was; like every file error it stays silent.
    if (!filecodec::writeFileAtomically(file.path, data))
        return;
    state.recordsAsRead = data;
    // The box shows what the file now holds, so that the next save starts from it.
    if (merged && *merged != box)
        changeText(history, *merged);
}

void loadRecords(MainWindow &window, AppState &state)
{
    const QByteArray data = filecodec::readWholeFile(state.recordsFile.readPath());
    setText(window.historyBox(), filecodec::decode(data));
    state.recordsAsRead = data;
}
