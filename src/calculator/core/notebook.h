// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "outcome.h"

#include <QByteArray>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <functional>
#include <optional>

// The history box as a notebook: each line keeps its own result ("房租：3000=3,000"), a label
// names that result for the lines below ("全年：房租*12"), "ans" stands for the nearest result
// above, and the whole box can be evaluated again from top to bottom or written out as a table.
// Pure logic over line texts; the history box's widget and the command line call it, and what a
// single line means (labels, totals, grouped amounts) stays in accountline.h.
//
// What the history box calls, by the notebook's features:
//   - Enter on a line (the result stays on its line, names, ans, a closing "="): enter();
//     Shift+Enter is a plain line break and needs no call.
//   - the expression box's Enter (names and totals from the history box, ans as the last
//     result, a closing "="): evaluateLine() with Above::lines the history box's lines above
//     its last line and Above::ans the last result.
//   - typing over a result the expression box shows: shownresult::startsNewExpression().
//   - 全部重算: recalculateAll(), then the lines of Recalculation::changedLines replaced inside
//     one edit block (one undo step), and a note when Recalculation::failed is not 0.
//   - 导出CSV… and 导出Excel…: csv() and xlsxtable::workbook(), both over tableRows(), written
//     with filecodec::writeFileAtomically.
//   - the note after a refusal: LineEvaluation::outcome (its kind, and the name or column).
namespace notebook {

// A line's parts: an optional label (accountline::splitLabel), the expression after it up to
// the first "=" (or full-width "＝"), and everything from there on. "房租：2,500=2,500" is
// "房租：", "2,500", "=2,500"; "25+30=" is "", "25+30", "=". Results are written after "=".
struct LineParts
{
    QStringView label;      // with its colon; empty when the line has none
    QStringView expression; // what Enter evaluates
    QStringView tail;       // from the first "=" to the end; empty when the line has no "="
};
LineParts partsOf(QStringView line);

// Whether the name is "ans", in any letter case: the nearest result above.
bool isAns(QStringView name);

// The line's label as a name: the text before the colon without blanks ("房租" of "房租：3000").
// Empty when the line has no label.
QStringView labelName(QStringView line);

// The line with "=result" in place of everything from its first "=" on: what Enter writes.
QString withResult(QStringView line, QStringView result);

// The line up to its first "=": what is left of a line that no longer evaluates.
QString withoutResult(QStringView line);

// Whether the line is a value the user wrote: nothing but blanks between its label and its "=",
// and a number after it ("税：=10", "=250"). Enter and the recalculation keep it as it stands,
// and names and totals read its number.
bool isTypedValue(QStringView line);

// Whether any of the names (case-folded) is defined by a label on a line above the one asked
// about: asked once per line, so that a long sentence costs one look upward.
using DefinedAbove = std::function<bool(const QSet<QString> &names)>;

// Whether the line is text rather than a calculation: after its label, its expression holds no
// digit, no operator, no function or constant, no total word, no "ans" and no name that a line
// above defines ("一月份账目", "备注：交水电费"; a typed value too). Enter gives it no result and
// no refusal, and the recalculation leaves it alone.
bool isTextLine(QStringView line, const DefinedAbove &definedAbove);

// Whether the line has a result to renew or asks for one: after its first "=" there is a number
// ("1+2=3", "房租：2,500=2,500") or nothing at all ("25+30="). Anything else after "=" is the
// user's own text and stays as it is.
bool holdsResult(QStringView line);

// The lines of the box by number, counted from 0. The widget reads them from its document's
// blocks, so nothing needs the whole text at once. Each lookup asks from the nearest line
// upward, one number less each time: a reader that answers a request for the line above the one
// it gave last with QTextBlock::previous searches the document only once per lookup.
using LineAt = std::function<QString(qsizetype index)>;

// What a line sees above it: the lines numbered 0 to `last`, the nearest being `last` (-1 for
// none). `ans`, when given, is the value of "ans" instead of the nearest result above (the
// expression box's last result).
struct Above
{
    LineAt lines;
    qsizetype last = -1;
    std::optional<QString> ans;
    // Where a total starts reading upward, when not at `last` (lastFilledBlock).
    std::optional<qsizetype> totalsFrom;
};

// The nearest line at or above `last` that is neither empty nor a total: where a total typed
// below line `last` reads from, so that a total right after a total sums the block above it
// again rather than an empty one. -1 for none.
qsizetype lastFilledBlock(const LineAt &lines, qsizetype last);

struct Options
{
    int places;           // decimal places of every result: the settings say how many
    bool grouped = false; // results written grouped by thousands ("2,684.5")
};

// The result of a line, or why there is none. For a refusal by this layer (a label with nothing
// after it: empty; a comma that groups no thousands: syntax) the kind is the engine's too.
struct LineEvaluation
{
    evaluator::Outcome outcome; // on success, outcome.text is the result in plain digits
    QString shown;              // the result as the box writes it (grouped when asked)

    bool ok() const { return outcome.ok(); }
};

// Evaluates the expression of `line` (text before its first "=", after its label). A total word
// sums the results of the lines above up to the nearest empty or total line; a name is the
// result of the nearest line above with that label (Latin letters in any case); "ans" is the
// nearest result above. Looking up reads upward and stops at the first match, so a line never
// costs more than the lines it reads.
LineEvaluation evaluateLine(QStringView line, const Above &above, const Options &options);

// What Enter does on line `caretLine` of a box with `lineCount` lines.
struct EnterEdit
{
    // lineBreak: the box inserts its line break as any text box does (an empty or blank line).
    // written: the caret's line becomes `line`. kept: a text line or a typed value, which stays
    // as it is. refused: the line stays as it is, and `evaluation` says why. After any of the
    // three, a line break follows the line when `breakAfter` (the last line: the caret goes to
    // the new empty line), else the caret goes to the end of the line; the line is never split.
    enum class Action
    {
        lineBreak,
        written,
        kept,
        refused
    };
    Action action = Action::lineBreak;
    QString line;
    bool breakAfter = false;
    LineEvaluation evaluation;
};
EnterEdit enter(const LineAt &lines, qsizetype lineCount, qsizetype caretLine,
                const Options &options);

// What the walk below a change needs to know of a line before reading all of it: a line without
// letters (Latin or ideographs) reads no name, no ans and no total, and names nothing a line
// can read. The box keeps the shapes of its lines between walks.
struct LineShape
{
    bool empty = false;
    bool letters = false;
    bool result = false; // a number after its last "=" (accountline::lineResult)
};
LineShape shapeOf(QStringView line);
using ShapeAt = std::function<LineShape(qsizetype index)>;

struct Flow
{
    QList<qsizetype> changedLines; // in order, below `from`
    QStringList lines;             // the new text of each of changedLines
    int failed = 0;
    QList<qsizetype> failedLines;
    QList<LineEvaluation> refusals; // one for each of failedLines, in the same order
};

// What a line gave the lines below it when their values were last worked out: its result (none
// when not known) and the name of its label (labelName; empty for none).
struct Settled
{
    std::optional<QString> result;
    QString name;
};

// What follows below line `from` once it holds `fromText` (after Enter wrote it), where it gave
// `before`: every line below that reads its value through its label, through "ans" or through a
// total whose block holds it, and the lines that read those in turn, evaluated again top to
// bottom. A label renamed or taken away changes what its old name reads below (the nearest line
// above with that label, or nothing); a label renamed or added, what its new name reads. A line
// that no longer evaluates keeps its text up to its first "=" and is counted in `failed`. The
// walk ends as soon as no changed value can be read further down, so a line no one reads costs a
// few lines' look. Nothing when the result and the name are both unchanged.
Flow flowBelow(const LineAt &lines, const ShapeAt &shapes, qsizetype lineCount, qsizetype from,
               const QString &fromText, const Settled &before, const Options &options);

// Every line that holds a result (holdsResult) evaluated again, top to bottom, so that a changed
// amount flows into the names and totals below it. Text lines and typed values stay as they
// are, and so do lines without a result; a line that no
// longer evaluates keeps its text up to its first "=" and is counted in `failed`, its number in
// `failedLines`. Time linear in the number of lines. `changedLines` are the numbers of the lines
// whose text changed: the box need only replace those, inside one edit block (one undo step).
struct Recalculation
{
    QStringList lines;
    QList<qsizetype> changedLines;
    int failed = 0;
    QList<qsizetype> failedLines;
    QList<LineEvaluation> refusals; // one for each of failedLines, in the same order
};
Recalculation recalculateAll(const QStringList &lines, const Options &options);

// A line as a row of a table for a spreadsheet, under the header 标签, 算式, 结果: the label
// without its colon, the expression, and the result in plain digits without grouping (or the
// user's own text after "="). An empty line gives an empty row.
struct TableRow
{
    QString label;
    QString expression;
    QString result;
    bool resultIsNumber = false; // `result` is a number in plain digits
};
// One row per line; empty lines at the end give none.
QList<TableRow> tableRows(const QStringList &lines);
// The header row's captions, in column order.
QStringList tableHeader();

// The rows as a CSV table: the header row, then tableRows. UTF-8 with a byte-order mark, fields
// quoted as RFC 4180 does, every row ended by CR LF.
QByteArray csv(const QStringList &lines);

} // namespace notebook
