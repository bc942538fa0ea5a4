// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "history.h"

#include "amountcopy.h"
#include "appstate.h"
#include "controls.h"
#include "filecodec.h"
#include "notebooktemplates.h"
#include "recordsmerge.h"
#include "recoveryfile.h"
#include "refusaltext.h"
#include "savelock.h"
#include "settings.h"
#include "storedcolour.h"
#include "xlsxtable.h"

#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

namespace {

// Above this many changed lines 全部重算 writes the whole text in one piece.
constexpr qsizetype manyChangedLines = 1000;

// The notebook reads neighbouring lines one after another, up or down: the block next to the
// last one read is a step away, where a search by number walks the document's index each time.
class NearBlock
{
public:
    QTextBlock at(const QTextDocument *document, qsizetype index)
    {
        if (m_block.isValid() && index == m_index + 1)
            m_block = m_block.next();
        else if (m_block.isValid() && index == m_index - 1)
            m_block = m_block.previous();
        else if (!m_block.isValid() || index != m_index)
            m_block = document->findBlockByNumber(int(index));
        m_index = index;
        return m_block;
    }

private:
    QTextBlock m_block;
    qsizetype m_index = -1;
};

// What a line named when the values below it were last worked out (notebook::Settled::name),
// kept in its block's format: the format stays with the block while the line's text is edited,
// and Ctrl+Z puts it back together with the text it belonged to, which a block's user data
// would not follow.
constexpr int settledNameProperty = QTextFormat::UserProperty + 1;

QString settledName(const QTextBlock &block)
{
    return block.blockFormat().stringProperty(settledNameProperty);
}

void settleName(const QTextBlock &block, QStringView line)
{
    const QStringView name = notebook::labelName(line);
    QTextBlockFormat format = block.blockFormat();
    if (format.stringProperty(settledNameProperty) == name)
        return;
    if (name.isEmpty())
        format.clearProperty(settledNameProperty);
    else
        format.setProperty(settledNameProperty, name.toString());
    QTextCursor(block).setBlockFormat(format);
}

// Records the name the line now gives on the blocks from `first` to `last` (or to the end),
// where a block does not hold it already.
void settleNames(QTextBlock first, const QTextBlock &last = {})
{
    for (; first.isValid(); first = first.next()) {
        settleName(first, first.text());
        if (first == last)
            break;
    }
}

// The same over a text just put in whole, where no block holds a name yet: only labelled lines
// need a look at their block, so that a long history without labels costs one pass over its text.
void settleNewDocument(QTextDocument *document)
{
    const QString text = document->toRawText(); // the blocks apart by paragraph separators
    qsizetype start = 0;
    for (QTextBlock block = document->firstBlock(); block.isValid(); block = block.next()) {
        qsizetype end = text.indexOf(QChar::ParagraphSeparator, start);
        if (end < 0)
            end = text.size();
        const QStringView line = QStringView(text).sliced(start, end - start);
        if (!notebook::labelName(line).isEmpty())
            settleName(block, line);
        start = std::min(end + 1, text.size());
    }
}

} // namespace

HistoryBox::HistoryBox(QWidget *parent) : PlainTextBox(parent)
{
    installEventFilter(this);
    // A changed line's shape (shapeAt) is worked out again when next asked for.
    connect(document(), &QTextDocument::contentsChange, this, [this](int position, int, int added) {
        const QTextBlock end = document()->findBlock(position + added);
        for (QTextBlock block = document()->findBlock(position); block.isValid();
             block = block.next()) {
            block.setUserState(-1);
            if (block == end)
                break;
        }
    });
    amountcopy::addCapitalAmountMenu(
        this, [this](QPoint pos) { return cursorForPosition(pos).block().text(); },
        [this](QMenu *menu) {
            menu->addSeparator();
            menu->addAction(QStringLiteral("全部重算"), this, &HistoryBox::recalculateAll);
            menu->addAction(QStringLiteral("导出CSV…"), this, &HistoryBox::exportCsv);
            menu->addAction(QStringLiteral("导出Excel…"), this, &HistoryBox::exportXlsx);
            QMenu *templates = menu->addMenu(QStringLiteral("模板"));
            for (const notebooktemplates::Template &notebook : notebooktemplates::all()) {
                templates->addAction(QString::fromUtf16(notebook.caption), this,
                                     [this, &notebook] { insertTemplate(notebook); });
            }
        });
}

HistoryBox::~HistoryBox() = default;

void HistoryBox::connectTo(const Settings &settings, const AppState &state)
{
    m_settings = &settings;
    m_appState = &state;
    connect(&settings, &Settings::changed, this, [this](Settings::Item item) {
        using Item = Settings::Item;
        if (item == Item::fontSize || item == Item::fontFace || item == Item::fontColour)
            showFont();
    });
}

void HistoryBox::showFont()
{
    controls::setFontSize(this, m_settings->fontSize());
    controls::setFontFace(this, m_settings->fontFace());
    controls::setTextColour(this, storedcolour::toColour(m_settings->fontColour()));
}

void HistoryBox::setExportPathChooser(std::function<QString()> chooser)
{
    m_exportPathChooser = std::move(chooser);
}

notebook::Options HistoryBox::options() const
{
    return {m_settings->decimalPlaces(), m_settings->groupsDigits()};
}

notebook::LineAt HistoryBox::lineAt() const
{
    return [this, near = NearBlock()](qsizetype index) mutable {
        return near.at(document(), index).text();
    };
}

notebook::ShapeAt HistoryBox::shapeAt() const
{
    // Kept in each block's user state (-1 until known; every edit of a block sets it back), so
    // that a walk below a change reads the text only of lines that may read a name.
    return [this, near = NearBlock()](qsizetype index) mutable {
        QTextBlock block = near.at(document(), index);
        if (block.length() == 1)
            return notebook::LineShape{true, false, false};
        int state = block.userState();
        if (state < 0) {
            const notebook::LineShape shape = notebook::shapeOf(block.text());
            state = (shape.letters ? 1 : 0) | (shape.result ? 2 : 0);
            block.setUserState(state);
        }
        return notebook::LineShape{false, (state & 1) != 0, (state & 2) != 0};
    };
}

notebook::Above HistoryBox::aboveNewLine() const
{
    const int lines = controls::lineCount(this);
    const bool endsWithBreak = lines > 0 && controls::lineText(this, lines - 1).isEmpty();
    const qsizetype last = endsWithBreak ? lines - 2 : lines - 1;
    return {lineAt(), last, std::nullopt, notebook::lastFilledBlock(lineAt(), last)};
}

void HistoryBox::logLine(const QString &line)
{
    // A logged line starts a line of its own: joined to a last line that the user left without a
    // line break (or that Enter refused), it would change what both lines say.
    const int lines = controls::lineCount(this);
    const bool atLineStart = lines == 0 || controls::lineText(this, lines - 1).isEmpty();
    QTextCursor step(document());
    step.beginEditBlock();
    controls::appendText(this, (atLineStart ? QString() : QStringLiteral("\r\n")) + line +
                                   QStringLiteral("\r\n"));
    settleNames(document()->lastBlock().previous());
    step.endEditBlock();
}

void HistoryBox::replaceLine(int line, const QString &text, bool breakAfter,
                             const notebook::Flow *flow)
{
    const QTextBlock block = document()->findBlockByNumber(line);
    QTextCursor cursor(block);
    cursor.beginEditBlock();
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
    if (cursor.selectedText() != text)
        cursor.insertText(text);
    else
        cursor.clearSelection();
    // After a walk below, the lines there read what the line now names; a new line below names
    // nothing yet.
    if (flow)
        settleNames(cursor.block(), cursor.block());
    if (breakAfter)
        cursor.insertBlock();
    settleNames(cursor.block(), cursor.block());
    const QTextCursor caret = cursor;
    // The lines that followed the change, in the same step: one Ctrl+Z takes all back.
    QTextBlock below = cursor.block();
    for (qsizetype i = 0; flow && i < flow->changedLines.size(); ++i) {
        while (below.blockNumber() < flow->changedLines[i])
            below = below.next();
        cursor.setPosition(below.position());
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        cursor.insertText(flow->lines[i]);
        below = cursor.block();
        settleNames(below, below);
    }
    cursor.endEditBlock();
    setTextCursor(caret);
    ensureCursorVisible();
}

bool HistoryBox::evaluateHistoryLine()
{
    // Only the caret's line is read (and the lines above it that a total or a name reads, and
    // the lines below that read it), so a long history costs no more than a short one.
    const int line = controls::lineFromChar(this, controls::getSelectionStart(this));
    const int lineCount = controls::lineCount(this);
    const notebook::LineAt lines = lineAt();
    const notebook::EnterEdit edit = notebook::enter(lines, lineCount, line, options());
    const QString before = edit.action == notebook::EnterEdit::Action::lineBreak
                               ? QString()
                               : controls::lineText(this, line);
    const QTextBlock block = document()->findBlockByNumber(line);
    switch (edit.action) {
    case notebook::EnterEdit::Action::lineBreak:
        return false;
    case notebook::EnterEdit::Action::refused:
        // The caret stays where the line needs mending, unless the line was the last.
        if (edit.breakAfter)
            replaceLine(line, before, true, nullptr);
        controls::showStatus(this, refusaltext::of(edit.evaluation.outcome));
        return true;
    case notebook::EnterEdit::Action::kept: {
        // A typed value may have been changed: what reads it follows, as after a result.
        if (!notebook::isTypedValue(before)) {
            replaceLine(line, before, edit.breakAfter, nullptr);
            return true;
        }
        const notebook::Flow flow =
            notebook::flowBelow(lines, shapeAt(), lineCount, line, before,
                                {std::nullopt, settledName(block)}, options());
        replaceLine(line, before, edit.breakAfter, &flow);
        sayFollowed(flow);
        return true;
    }
    case notebook::EnterEdit::Action::written:
        break;
    }
    const notebook::Flow flow =
        notebook::flowBelow(lines, shapeAt(), lineCount, line, edit.line,
                            {accountline::lineResult(before), settledName(block)}, options());
    replaceLine(line, edit.line, edit.breakAfter, &flow);
    Q_EMIT lineEvaluated(notebook::withoutResult(edit.line), edit.evaluation.shown,
                         edit.evaluation.outcome.text);
    sayFollowed(flow);
    return true;
}

void HistoryBox::sayFollowed(const notebook::Flow &flow)
{
    if (flow.changedLines.isEmpty())
        return;
    QString note = QStringLiteral("下方 %1 行随之更新").arg(flow.changedLines.size());
    if (flow.failed > 0)
        note += QStringLiteral("，%1 行无法计算，已去掉结果（第 %2 行：%3）")
                    .arg(flow.failed)
                    .arg(flow.failedLines.front() + 1)
                    .arg(refusaltext::of(flow.refusals.front().outcome));
    controls::showStatus(this, note);
}

bool HistoryBox::eventFilter(QObject *watched, QEvent *event)
{
    // The box acts on Enter alone, which no text committed by an input method is.
    if (watched == this && event->type() == QEvent::KeyPress) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (amountcopy::copyPlainDigits(this, *keyEvent))
            return true;
        if (controls::isEnterKey(keyEvent->keyCombination())) {
            // Shift+Enter is a plain line break, as in any text box; Enter with any other
            // modifier evaluates as plain Enter does.
            const bool plainBreak = keyEvent->modifiers().testFlag(Qt::ShiftModifier);
            if (!plainBreak && evaluateHistoryLine())
                return true;
            // Shift+Enter would put a line separator inside the line, and Ctrl+Enter nothing:
            // the break starts a new line of the history, as plain Enter does.
            keyEvent->setModifiers(keyEvent->modifiers() & Qt::KeypadModifier);
        }
    }
    return PlainTextBox::eventFilter(watched, event);
}

void HistoryBox::clearHistory()
{
    // One edit, not a new text, so that Ctrl+Z and 撤消 bring the lines back.
    QTextCursor cursor(document());
    cursor.beginEditBlock();
    cursor.select(QTextCursor::Document);
    cursor.removeSelectedText();
    cursor.endEditBlock();
    Q_EMIT cleared();
}

void HistoryBox::recalculateAll()
{
    const notebook::Recalculation recalculation =
        notebook::recalculateAll(controls::getText(this).split(QStringLiteral("\r\n")), options());
    if (recalculation.changedLines.size() > manyChangedLines) {
        // Writing the whole text at once is faster than line by line when many lines change;
        // the caret keeps its line and column, the view its place.
        const QTextCursor caret = textCursor();
        const int caretLine = caret.blockNumber();
        const int caretColumn = caret.positionInBlock();
        const int scrolled = verticalScrollBar()->value();
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        // The new lines take the first line's format: let them start from none.
        QTextBlockFormat format = document()->firstBlock().blockFormat();
        format.clearProperty(settledNameProperty);
        cursor.setBlockFormat(format);
        cursor.select(QTextCursor::Document);
        cursor.insertText(recalculation.lines.join(u'\n'));
        settleNewDocument(document());
        cursor.endEditBlock();
        const QTextBlock block = document()->findBlockByNumber(caretLine);
        cursor.setPosition(block.position() + std::min(caretColumn, block.length() - 1));
        setTextCursor(cursor);
        verticalScrollBar()->setValue(scrolled);
    } else {
        QTextCursor cursor(document());
        cursor.beginEditBlock();
        for (const qsizetype line : recalculation.changedLines) {
            const QTextBlock block = document()->findBlockByNumber(int(line));
            cursor.setPosition(block.position());
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(recalculation.lines.at(line));
        }
        // Every value is worked out anew, and so is what each line names, edited or not.
        settleNames(document()->firstBlock());
        cursor.endEditBlock();
    }
    if (recalculation.failed == 0) {
        controls::showStatus(this, QStringLiteral("已全部重算"));
        return;
    }
    const evaluator::Outcome &first = recalculation.refusals.front().outcome;
    controls::showStatus(this, QStringLiteral("%1 行无法计算，已去掉结果（第 %2 行：%3）")
                                   .arg(recalculation.failed)
                                   .arg(recalculation.failedLines.front() + 1)
                                   .arg(refusaltext::of(first)));
}

void HistoryBox::insertTemplate(const notebooktemplates::Template &notebook)
{
    // The template's lines ask for their results; they are given at once, as the box's places
    // and grouping write them. A template reads nothing above it: its names are its own.
    const notebook::Recalculation filled =
        notebook::recalculateAll(notebooktemplates::lines(notebook), options());
    QTextCursor cursor = textCursor();
    cursor.clearSelection();
    cursor.beginEditBlock();
    if (!cursor.atBlockStart())
        cursor.insertBlock();
    const int first = cursor.blockNumber();
    cursor.insertText(filled.lines.join(u'\n'));
    cursor.insertBlock();
    settleNames(document()->findBlockByNumber(first), cursor.block());
    cursor.endEditBlock();
    // The caret stands after the first amount (the line below the heading), to be changed: at
    // the end of a typed value ("贷款额：=1000000"), before the "=" of an expression.
    const QTextBlock amount = document()->findBlockByNumber(first + 1);
    const qsizetype equals = amount.text().indexOf(u'=');
    const bool atEnd = equals < 0 || notebook::isTypedValue(amount.text());
    cursor.setPosition(amount.position() + int(atEnd ? amount.length() - 1 : equals));
    setTextCursor(cursor);
    ensureCursorVisible();
}

void HistoryBox::exportCsv()
{
    exportTable(QStringLiteral("导出CSV"), QStringLiteral("计算记录.csv"),
                QStringLiteral("CSV 文件 (*.csv)"),
                [](const QStringList &lines) { return std::optional(notebook::csv(lines)); });
}

void HistoryBox::exportXlsx()
{
    exportTable(QStringLiteral("导出Excel"), QStringLiteral("计算记录.xlsx"),
                QStringLiteral("Excel 工作簿 (*.xlsx)"), &xlsxtable::workbook);
}

void HistoryBox::exportTable(
    const QString &caption, const QString &fileName, const QString &filter,
    const std::function<std::optional<QByteArray>(const QStringList &)> &table)
{
    const QString path =
        m_exportPathChooser
            ? m_exportPathChooser()
            : QFileDialog::getSaveFileName(this, caption, QDir::home().filePath(fileName), filter);
    if (path.isEmpty())
        return;
    const std::optional<QByteArray> bytes =
        table(controls::getText(this).split(QStringLiteral("\r\n")));
    if (bytes && filecodec::writeFileAtomically(path, *bytes))
        controls::showStatus(this,
                             QStringLiteral("已导出到 %1").arg(QDir::toNativeSeparators(path)));
    else
        controls::showStatus(this,
                             QStringLiteral("无法写入 %1").arg(QDir::toNativeSeparators(path)));
}

bool HistoryBox::saveRecords()
{
    const QString box = controls::getText(this);
    const QByteArray data = filecodec::encode(box);
    std::optional<QString> merged;
    bool nothingToWrite = false;
    // Another running copy may save the same file: the saves take turns, and each reads the file
    // again to keep what the other saved since this copy last read or wrote it.
    const std::optional<QByteArray> written =
        saveInTurn(m_appState->recordsFile,
                   [&](const std::optional<QByteArray> &onDisk) -> std::optional<QByteArray> {
                       const QByteArray disk = onDisk.value_or(QByteArray());
                       if (!m_recordsAsRead || disk == *m_recordsAsRead)
                           return data;
                       merged = recordsmerge::mergedRecords(
                           controls::asBoxText(filecodec::decode(*m_recordsAsRead)),
                           controls::asBoxText(filecodec::decode(disk)), box);
                       if (!merged) {
                           nothingToWrite = true;
                           return std::nullopt;
                       }
                       return filecodec::encode(*merged);
                   });
    if (!written)
        return nothingToWrite; // a failed write leaves the previous file as it was
    m_recordsAsRead = *written;
    // The box shows what the file now holds, so that the next save starts from it.
    if (merged && *merged != box) {
        controls::changeText(this, *merged);
        settleNamesInLastStep();
    }
    if (m_recovery)
        m_recovery->discard();
    return true;
}

void HistoryBox::saveRecordsAndSay()
{
    const QString path = QDir::toNativeSeparators(m_appState->recordsFile.path);
    if (saveRecords())
        controls::showStatus(this, QStringLiteral("已保存到 %1").arg(path));
    else
        controls::showStatus(this, QStringLiteral("无法保存到 %1").arg(path));
}

void HistoryBox::loadRecords()
{
    const QByteArray data = filecodec::readWholeFile(m_appState->recordsFile.readPath());
    controls::setText(this, filecodec::decode(data));
    // The loaded lines are where undo starts: what they name is no step of its own.
    document()->setUndoRedoEnabled(false);
    settleNewDocument(document());
    document()->setUndoRedoEnabled(true);
    m_recordsAsRead = data;
    if (!m_recovery) {
        m_recovery = std::make_unique<RecoveryFile>(m_appState->recordsFile.path);
        if (const std::optional<QByteArray> unsaved = m_recovery->take()) {
            // One edit over the records' text, so that Ctrl+Z gives back what the file holds.
            controls::changeText(this, controls::asBoxText(filecodec::decode(*unsaved)));
            settleNamesInLastStep();
            // Once the window stands where the note is shown.
            QTimer::singleShot(0, this, [this] {
                controls::showStatus(this, QStringLiteral("已恢复上次未保存的记录"));
            });
        }
    }
    // The latest lines are at the end: show them, with the caret after the last one.
    moveCursor(QTextCursor::End);
    ensureCursorVisible();
}

void HistoryBox::settleNamesInLastStep()
{
    QTextCursor step(document());
    step.joinPreviousEditBlock();
    settleNames(document()->firstBlock());
    step.endEditBlock();
}

void HistoryBox::keepUnsavedLines()
{
    if (!m_recovery)
        m_recovery = std::make_unique<RecoveryFile>(m_appState->recordsFile.path);
    const QByteArray data = filecodec::encode(controls::getText(this));
    if (data.isEmpty() || (m_recordsAsRead && data == *m_recordsAsRead))
        m_recovery->discard();
    else
        m_recovery->write(data);
}
