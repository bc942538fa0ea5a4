// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notebook.h"

#include "accountline.h"
#include "amounts.h"
#include "evaluator.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace notebook {

bool isAns(QStringView name)
{
    return name.compare(u"ans", Qt::CaseInsensitive) == 0;
}

namespace {

// A function, a constant or a total word: such a label stays a label but names nothing.
bool namesNothing(QStringView name)
{
    return evaluator::isReservedName(name) || accountline::isTotalWord(name);
}

// The lines above, nearest first, as the totals read them.
accountline::LinesAbove upward(const LineAt &lines, qsizetype last)
{
    return [&lines, last]() mutable -> std::optional<QString> {
        if (last < 0)
            return std::nullopt;
        return lines(last--);
    };
}

// The value of a name for a line below `above.last`: reads upward and stops at the first line
// that decides it.
std::optional<QString> valueAbove(const Above &above, QStringView name)
{
    if (isAns(name)) {
        if (above.ans)
            return above.ans;
        for (qsizetype i = above.last; i >= 0; --i) {
            if (std::optional<QString> result = accountline::lineResult(above.lines(i)))
                return result;
        }
        return std::nullopt;
    }
    if (namesNothing(name))
        return std::nullopt;
    for (qsizetype i = above.last; i >= 0; --i) {
        const QString line = above.lines(i);
        if (labelName(line).compare(name, Qt::CaseInsensitive) == 0)
            return accountline::lineResult(line);
    }
    return std::nullopt;
}

LineEvaluation refused(evaluator::Refusal refusal)
{
    LineEvaluation evaluation;
    evaluation.outcome.refusal = refusal;
    return evaluation;
}

// One line through the engine, with totals read from `lines` above `last` and names from
// `names`: the one evaluation behind Enter and the recalculation.
LineEvaluation evaluateWith(QStringView line, const LineAt &lines, qsizetype last,
                            const evaluator::NameLookup &names, const Options &options)
{
    const LineParts parts = partsOf(line);
    if (parts.expression.trimmed().isEmpty())
        return refused(evaluator::Refusal::empty);
    const std::optional<QString> expression =
        accountline::expressionFor(parts.expression, upward(lines, last));
    if (!expression)
        return refused(evaluator::Refusal::syntax); // a comma that groups no thousands
    LineEvaluation evaluation;
    evaluation.outcome = evaluator::calculate(*expression, options.places, names);
    if (!evaluation.ok()) {
        // A column counts from the start of the line; after taking out grouping commas it
        // would point at the wrong character, so there is none then.
        const bool sameText = *expression == parts.expression;
        evaluation.outcome.column = sameText && evaluation.outcome.column > 0
                                        ? evaluation.outcome.column + int(parts.label.size())
                                        : 0;
        return evaluation;
    }
    evaluation.shown =
        options.grouped ? amounts::groupedResult(evaluation.outcome.text) : evaluation.outcome.text;
    return evaluation;
}

QString csvField(QStringView text)
{
    if (!text.contains(u',') && !text.contains(u'"') && !text.contains(u'\r') &&
        !text.contains(u'\n'))
        return text.toString();
    QString quoted = text.toString();
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

LineParts partsOf(QStringView line)
{
    const accountline::Parts split = accountline::splitLabel(line);
    // A full-width "＝" from an input method closes an expression as "=" does.
    qsizetype equals = 0;
    while (equals < split.body.size() && split.body[equals] != u'=' && split.body[equals] != u'＝')
        ++equals;
    if (equals == split.body.size())
        equals = -1;
    if (equals < 0)
        return {split.label, split.body, {}};
    return {split.label, split.body.first(equals), split.body.sliced(equals)};
}

QStringView labelName(QStringView line)
{
    const QStringView label = accountline::splitLabel(line).label;
    return label.isEmpty() ? label : label.chopped(1).trimmed();
}

QString withResult(QStringView line, QStringView result)
{
    const LineParts parts = partsOf(line);
    QString text;
    text.reserve(parts.label.size() + parts.expression.size() + 1 + result.size());
    return text.append(parts.label).append(parts.expression).append(u'=').append(result);
}

QString withoutResult(QStringView line)
{
    const LineParts parts = partsOf(line);
    return QString().append(parts.label).append(parts.expression);
}

bool holdsResult(QStringView line)
{
    const QStringView tail = partsOf(line).tail;
    if (tail.isEmpty())
        return false;
    const QStringView after = tail.sliced(1).trimmed();
    return after.isEmpty() || amounts::plainNumber(after).has_value();
}

LineEvaluation evaluateLine(QStringView line, const Above &above, const Options &options)
{
    const evaluator::NameLookup names = [&above](QStringView name) {
        return valueAbove(above, name);
    };
    return evaluateWith(line, above.lines, above.last, names, options);
}

EnterEdit enter(const LineAt &lines, qsizetype lineCount, qsizetype caretLine,
                const Options &options)
{
    EnterEdit edit;
    if (caretLine < 0 || caretLine >= lineCount)
        return edit;
    const QString text = lines(caretLine);
    if (text.trimmed().isEmpty())
        return edit;
    edit.evaluation = evaluateLine(text, Above{lines, caretLine - 1, std::nullopt}, options);
    if (!edit.evaluation.ok()) {
        edit.action = EnterEdit::Action::refused;
        return edit;
    }
    edit.action = EnterEdit::Action::written;
    edit.line = withResult(text, edit.evaluation.shown);
    edit.breakAfter = caretLine == lineCount - 1;
    return edit;
}

Recalculation recalculateAll(const QStringList &lines, const Options &options)
{
    Recalculation recalculation;
    QStringList &out = recalculation.lines;
    out.reserve(lines.size());
    const LineAt written = [&out](qsizetype index) { return out.at(index); };
    // The names and "ans" as they stand after each line, so that no line reads upward for them.
    QHash<QString, QString> values; // by the label in case-folded letters
    std::optional<QString> lastResult;
    const evaluator::NameLookup names = [&](QStringView name) -> std::optional<QString> {
        if (isAns(name))
            return lastResult;
        if (namesNothing(name))
            return std::nullopt;
        const auto found = values.constFind(name.toString().toCaseFolded());
        return found == values.cend() ? std::nullopt : std::optional<QString>(*found);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (holdsResult(line)) {
            LineEvaluation evaluation = evaluateWith(line, written, i - 1, names, options);
            if (evaluation.ok()) {
                line = withResult(line, evaluation.shown);
            } else {
                line = withoutResult(line);
                ++recalculation.failed;
                recalculation.failedLines.append(i);
                recalculation.refusals.append(std::move(evaluation));
            }
        }
        if (line != lines[i])
            recalculation.changedLines.append(i);
        const std::optional<QString> result = accountline::lineResult(line);
        if (result)
            lastResult = result;
        const QStringView name = labelName(line);
        if (!name.isEmpty()) {
            if (result)
                values.insert(name.toString().toCaseFolded(), *result);
            else
                values.remove(name.toString().toCaseFolded());
        }
        out.append(line);
    }
    return recalculation;
}

QList<TableRow> tableRows(const QStringList &lines)
{
    qsizetype end = lines.size();
    while (end > 0 && lines[end - 1].trimmed().isEmpty())
        --end;
    QList<TableRow> rows;
    rows.reserve(end);
    for (qsizetype i = 0; i < end; ++i) {
        const QString &line = lines[i];
        const LineParts parts = partsOf(line);
        TableRow row{labelName(line).toString(), parts.expression.trimmed().toString(), {}};
        if (!parts.tail.isEmpty()) {
            const std::optional<QString> plain = accountline::lineResult(line);
            row.resultIsNumber = plain.has_value();
            row.result = plain ? *plain : parts.tail.sliced(1).trimmed().toString();
        }
        rows.append(std::move(row));
    }
    return rows;
}

QStringList tableHeader()
{
    return {u"标签"_s, u"算式"_s, u"结果"_s};
}

QByteArray csv(const QStringList &lines)
{
    QString text = tableHeader().join(u',') + u"\r\n"_s;
    for (const TableRow &row : tableRows(lines)) {
        text.append(csvField(row.label))
            .append(u',')
            .append(csvField(row.expression))
            .append(u',')
            .append(csvField(row.result))
            .append(u"\r\n");
    }
    return "\xEF\xBB\xBF" + text.toUtf8();
}

} // namespace notebook
