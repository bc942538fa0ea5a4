// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "accountline.h"
#include "textboxes.h"

#include <QByteArray>

#include <optional>

class SettingsView;
struct AppState;

// The history box 编辑框2: Enter on a line evaluates it, its two buttons 清空 and 保存 act on
// it, and it loads and saves the records file, merging with what another running copy saved.
class HistoryBox : public PlainTextBox
{
    Q_OBJECT

public:
    explicit HistoryBox(QWidget *parent = nullptr);

    // What the box works with, given once by the window that builds it: the settings it follows
    // and the program's state (where the records file lies).
    void connectTo(const SettingsView &settings, const AppState &state);

    // Fills the box from the records file and remembers the file's bytes.
    void loadRecords();

    // The lines of the box from `line` upwards, for a total.
    accountline::LinesAbove linesFrom(int line) const;
    // The lines above the one the expression box logs next: from the last line, or from the one
    // above it when that is the empty line after the final line break.
    accountline::LinesAbove linesAboveNewLine() const;
    // Adds the line expression=result and a line break at the end of the text.
    void logLine(const QString &expression, const QString &result);

public Q_SLOTS:
    void clearHistory(); // 按钮5 "清空"
    // Writes the box into the records file (also 按钮6 "保存"). When another running copy has
    // saved the file since this one last read or wrote it, the two are merged (recordsmerge.h)
    // and the box then shows what was written. Nothing is written when the file already holds
    // the box's text, nor when another copy has saved and this box has not changed since.
    void saveRecords();

Q_SIGNALS:
    // Enter evaluated the line: `shown` as the box writes it, `plain` without grouping.
    void lineEvaluated(const QString &line, const QString &shown, const QString &plain);
    // 清空 emptied the box; the focus goes back to the expression box.
    void cleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Key-down of the box: Enter evaluates the caret's line; every key goes through.
    void evaluateHistoryLine(int keyCode);

    const SettingsView *m_settings = nullptr;
    const AppState *m_appState = nullptr;
    // The records file's bytes as this copy last read or wrote them; nothing until it has. A save
    // compares them with the file as it is then, to keep what another running copy saved since.
    std::optional<QByteArray> m_recordsAsRead;
};
