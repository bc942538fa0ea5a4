// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history.h"

#include "amountcopy.h"
#include "appstate.h"
#include "controls.h"
#include "filecodec.h"
#include "recordsmerge.h"
#include "savelock.h"
#include "settingsview.h"

#include <QKeyEvent>

using namespace controls;

HistoryBox::HistoryBox(QWidget *parent) : PlainTextBox(parent)
{
    installEventFilter(this);
    amountcopy::addCapitalAmountMenu(this, [this] {
        return controls::lineText(this,
                                  controls::lineFromChar(this, controls::getSelectionStart(this)));
    });
}

void HistoryBox::connectTo(const SettingsView &settings, const AppState &state)
{
    m_settings = &settings;
    m_appState = &state;
}

accountline::LinesAbove HistoryBox::linesFrom(int line) const
{
    return [this, line]() mutable -> std::optional<QString> {
        if (line < 0)
            return std::nullopt;
        return controls::lineText(this, line--);
    };
}

accountline::LinesAbove HistoryBox::linesAboveNewLine() const
{
    const int lines = controls::lineCount(this);
    if (lines > 0 && controls::lineText(this, lines - 1).isEmpty())
        return linesFrom(lines - 2);
    return linesFrom(lines - 1);
}

void HistoryBox::logLine(const QString &expression, const QString &result)
{
    controls::appendText(this, expression + u'=' + result + QStringLiteral("\r\n"));
}

void HistoryBox::evaluateHistoryLine(int keyCode)
{
    if (keyCode != key::enter)
        return;
    // Only the caret's line is read (and for a total the block above it), so a long history
    // costs no more than a short one.
    const int lines = controls::lineCount(this);
    const int line = controls::lineFromChar(this, controls::getSelectionStart(this));
    if (line >= lines)
        return;
    const QString expression = controls::lineText(this, line);
    if (expression.isEmpty())
        return;
    const std::optional<accountline::LineResult> result = accountline::evaluateLine(
        expression, m_settings->decimalPlaces(), m_settings->groupsDigits(), linesFrom(line - 1));
    if (!result)
        return;
    // After the last character of the whole text, and the caret with it, so the line break that
    // Enter inserts next lands at the end.
    controls::appendText(this, u'=' + result->shown);
    Q_EMIT lineEvaluated(expression, result->shown, result->plain);
}

bool HistoryBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box acts on Enter alone, which no text committed by an input method is.
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (amountcopy::copyPlainDigits(this, *keyEvent))
            return true;
        const int code = controls::keyCode(*keyEvent);
        evaluateHistoryLine(code);
        // Shift+Enter would put a line separator inside the line, and Ctrl+Enter nothing:
        // with any modifier, Enter starts a new line of the history, as plain Enter does.
        if (code == key::enter)
            keyEvent->setModifiers(keyEvent->modifiers() & Qt::KeypadModifier);
    }
    return PlainTextBox::eventFilter(watched, event);
}

void HistoryBox::clearHistory()
{
    controls::setText(this, QString());
    Q_EMIT cleared();
}

void HistoryBox::saveRecords()
{
    const QString box = controls::getText(this);
    const QByteArray data = filecodec::encode(box);
    std::optional<QString> merged;
    // Another running copy may save the same file: the saves take turns, and each reads the file
    // again to keep what the other saved since this copy last read or wrote it.
    const std::optional<QByteArray> written = saveInTurn(
        m_appState->recordsFile,
        [&](const std::optional<QByteArray> &onDisk) -> std::optional<QByteArray> {
            const QByteArray disk = onDisk.value_or(QByteArray());
            if (!m_recordsAsRead || disk == *m_recordsAsRead)
                return data;
            merged = recordsmerge::mergedRecords(asBoxText(filecodec::decode(*m_recordsAsRead)),
                                                 asBoxText(filecodec::decode(disk)), box);
            if (!merged)
                return std::nullopt;
            return filecodec::encode(*merged);
        });
    // A failed write leaves the previous file as it was; like every file error it stays silent.
    if (!written)
        return;
    m_recordsAsRead = *written;
    // The box shows what the file now holds, so that the next save starts from it.
    if (merged && *merged != box)
        controls::changeText(this, *merged);
}

void HistoryBox::loadRecords()
{
    const QByteArray data = filecodec::readWholeFile(m_appState->recordsFile.readPath());
    controls::setText(this, filecodec::decode(data));
    m_recordsAsRead = data;
}
