// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "accountline.h"
#include "notebook.h"
#include "notebooktemplates.h"
#include "textboxes.h"

#include <QByteArray>

#include <functional>
#include <memory>
#include <optional>

class RecoveryFile;

class Settings;
struct AppState;

// The history box 编辑框2, a notebook of calculations: Enter on a line writes its result on that
// line, its two buttons 清空 and 保存 act on it, its menu recalculates every line, exports them
// as a table or inserts a template, and it loads and saves the records file, merging with what
// another running copy saved. 清空, Enter and 全部重算 are each one step that Ctrl+Z and 撤消 take
// back.
class HistoryBox : public PlainTextBox
{
    Q_OBJECT

public:
    explicit HistoryBox(QWidget *parent = nullptr);
    ~HistoryBox() override;

    // What the box works with, given once by the window that builds it: the settings it follows
    // (its font among them) and the program's state (where the records file lies).
    void connectTo(const Settings &settings, const AppState &state);

    // Fills the box from the records file, shows its last lines with the caret at the end, and
    // remembers the file's bytes.
    // Then, when an earlier run closed with lines it did not save, shows those lines instead
    // (Ctrl+Z gives back what the records file holds) with a note.
    void loadRecords();
    // At close, after the save on exit if there was one: lines the records file does not hold
    // go into a recovery file of this copy's own (recoveryfile.h); an empty box, or one the
    // file holds, leaves none.
    void keepUnsavedLines();

    // What a new line after the last one sees above it: every line but the empty one after the
    // final line break (for a total, a name or ans typed in the expression box).
    notebook::Above aboveNewLine() const;
    // Adds the line and a line break at the end of the text.
    void logLine(const QString &line);

    // Puts another way of asking where to export in place of the file dialog (tests answer it
    // without a modal loop); an empty path cancels. Nothing brings the dialog back.
    void setExportPathChooser(std::function<QString()> chooser);

public Q_SLOTS:
    void clearHistory(); // 按钮5 "清空"
    // Writes the box into the records file. When another running copy has saved the file since
    // this one last read or wrote it, the two are merged (recordsmerge.h) and the box then shows
    // what was written. Nothing is written when the file already holds the box's text, nor when
    // another copy has saved and this box has not changed since. False when the file could not
    // be written.
    bool saveRecords();
    // 按钮6 "保存": saves, and a short note under the box says that it saved or could not.
    void saveRecordsAndSay();
    // "全部重算": every line that holds a result evaluated again, top to bottom, as one step; a
    // note says how many lines no longer evaluate.
    void recalculateAll();
    // "导出CSV…" and "导出Excel…": the lines as a table for a spreadsheet (notebook::tableRows),
    // into a file the user chooses.
    void exportCsv();
    void exportXlsx();
    // An item of "模板": the template's lines at the caret, on lines of their own and with their
    // results, as one step that Ctrl+Z takes back; the caret after its first amount.
    void insertTemplate(const notebooktemplates::Template &notebook);

Q_SIGNALS:
    // Enter evaluated the line: `shown` as the box writes it, `plain` without grouping.
    void lineEvaluated(const QString &line, const QString &shown, const QString &plain);
    // 清空 emptied the box; the focus goes back to the expression box.
    void cleared();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Enter on the caret's line: its result written on it, or a note why not. False when Enter
    // should insert its line break as in any text box (an empty line, a caret past the lines).
    bool evaluateHistoryLine();
    notebook::Options options() const;
    notebook::LineAt lineAt() const;
    notebook::ShapeAt shapeAt() const;
    // Replaces line `line` with `text` (and a line break after it), and the lines below that
    // followed it, as one undoable edit; leaves the caret at the end of `text` (or on the new
    // line after it). Without a `flow` nothing below was worked out again, and the line keeps
    // the name it was settled with.
    void replaceLine(int line, const QString &text, bool breakAfter, const notebook::Flow *flow);
    // After a text put in place as one step (a merge, recovered lines): what every line names
    // is settled within that step, so that Ctrl+Z takes both back.
    void settleNamesInLastStep();
    // A note of how many lines below followed a change, when any did.
    void sayFollowed(const notebook::Flow &flow);
    // Asks where to export (the dialog's caption, file name and filter) and writes the table
    // made of the lines there, saying in a note whether it could.
    void exportTable(const QString &caption, const QString &fileName, const QString &filter,
                     const std::function<std::optional<QByteArray>(const QStringList &)> &table);

    // Shows the font the settings hold.
    void showFont();

    const Settings *m_settings = nullptr;
    const AppState *m_appState = nullptr;
    // The records file's bytes as this copy last read or wrote them; nothing until it has. A save
    // compares them with the file as it is then, to keep what another running copy saved since.
    std::optional<QByteArray> m_recordsAsRead;
    std::unique_ptr<RecoveryFile> m_recovery; // from loadRecords on
    std::function<QString()> m_exportPathChooser;
};
