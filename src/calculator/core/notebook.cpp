// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notebook.h"

#include "accountline.h"
#include "amounts.h"
#include "evaluator.h"
#include "fullwidth.h"
#include "tokens.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace notebook {

namespace {

// Splits a line into label, expression and tail, evaluates the expression and puts the result back
// after "=". One evaluation step serves both a single line and the whole box; they differ in how
// names are found: a single line searches the lines above it, while the recalculation carries a
// table of names and the latest result downward. Nothing is kept between calls. The parts are
// views into the line they were split from, so its text must outlive them.
const QString ansName = u"ans"_s;

} // namespace

bool isAns(QStringView name)
{
    return name.compare(ansName, Qt::CaseInsensitive) == 0;
}

namespace {

// A function, a constant or a total word: such a label stays a label but names nothing.
bool namesNothing(QStringView name)
{
    return evaluator::isReservedName(name) || accountline::isTotalWord(name);
}

QString folded(QStringView name)
{
    return name.toString().toCaseFolded();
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
    // Tested before the labels, so a label spelled "ans" is never looked up as a name.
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
        // The nearest line with this label decides even when it has no result: the name then has
        // no value, and an earlier line with the same label is not consulted.
        if (labelName(line).compare(name, Qt::CaseInsensitive) == 0)
            return accountline::lineResult(line);
    }
    return std::nullopt;
}

// Whether a line numbered 0 to `last` has one of `names` (case-folded) as its label.
bool labelledAbove(const LineAt &lines, qsizetype last, const QSet<QString> &names)
{
    for (qsizetype i = last; i >= 0; --i) {
        const QString line = lines(i);
        const QStringView name = labelName(line);
        if (!name.isEmpty() && names.contains(folded(name)))
            return true;
    }
    return false;
}

// Where, counted from 1, the first comma stands that groups no thousands, for a total or an
// expression that expressionFor refused; 0 when it cannot tell.
int misplacedComma(QStringView expression)
{
    for (qsizetype comma = expression.indexOf(u','); comma >= 0;
         comma = expression.indexOf(u',', comma + 1)) {
        qsizetype end = comma + 1;
        while (end < expression.size() && expression[end].isDigit())
            ++end;
        if (!amounts::plainExpression(expression.first(end)))
            return int(comma) + 1;
    }
    return 0;
}

LineEvaluation refused(evaluator::Refusal refusal)
{
    LineEvaluation evaluation;
    evaluation.outcome.refusal = refusal;
    return evaluation;
}

// One line through the engine, with totals read from `lines` above `last` and names from
// `names`: the one evaluation behind Enter and the recalculation.
LineEvaluation evaluateWith(QStringView line, const LineAt &lines, qsizetype totalsFrom,
                            const evaluator::NameLookup &names, const Options &options)
{
    const LineParts parts = partsOf(line);
    if (parts.expression.trimmed().isEmpty())
        return refused(evaluator::Refusal::empty);
    const std::optional<QString> expression =
        accountline::expressionFor(parts.expression, upward(lines, totalsFrom));
    if (!expression) { // a comma that groups no thousands
        LineEvaluation evaluation = refused(evaluator::Refusal::syntax);
        if (const int comma = misplacedComma(parts.expression))
            evaluation.outcome.column = comma + int(parts.label.size());
        return evaluation;
    }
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
    // Inner quotes are doubled before the outer pair goes on, or the outer pair would be doubled
    // too: a"b becomes "a""b".
    quoted.replace(u'"', u"\"\""_s);
    return u'"' + quoted + u'"';
}

} // namespace

LineParts partsOf(QStringView line)
{
    const accountline::Parts split = accountline::splitLabel(line);
    // A full-width "＝" from an input method closes an expression as "=" does.
    qsizetype equals = 0;
    while (equals < split.body.size() && fullwidth::halfWidth(split.body[equals]) != u'=')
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
    // An empty label is returned as it is, because chopping a character from it would be out of
    // range.
    return label.isEmpty() ? label : label.chopped(1).trimmed();
}

// A full-width sign is not kept: "1+2＝4" with the result "3" becomes "1+2=3".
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

bool isTypedValue(QStringView line)
{
    const LineParts parts = partsOf(line);
    return !parts.tail.isEmpty() && parts.expression.trimmed().isEmpty() &&
           amounts::plainNumber(parts.tail.sliced(1).trimmed()).has_value();
}

bool isTextLine(QStringView line, const DefinedAbove &definedAbove)
{
    const QStringView expression = partsOf(line).expression;
    if (std::any_of(expression.begin(), expression.end(), [](QChar c) { return c.isDigit(); }))
        return false;
    evaluator::Tokens tokens(expression);
    QSet<QString> names;
    qsizetype stuckAt = -1;
    for (;;) {
        const evaluator::Token token = tokens.next();
        switch (token.kind) {
        case evaluator::TokenKind::end:
            return names.isEmpty() || !definedAbove(names);
        case evaluator::TokenKind::invalid:
            // Punctuation of a sentence; a lone point is not passed over, and ends the look.
            if (token.position == stuckAt)
                return names.isEmpty() || !definedAbove(names);
            stuckAt = token.position;
            continue;
        case evaluator::TokenKind::open:
        case evaluator::TokenKind::close:
            continue;
        case evaluator::TokenKind::name:
            if (isAns(token.name) || accountline::isTotalWord(token.name))
                return false;
            names.insert(folded(token.name));
            continue;
        default:
            return false; // a number, an operator, a function or a constant
        }
    }
}

qsizetype lastFilledBlock(const LineAt &lines, qsizetype last)
{
    while (last >= 0) {
        const QString line = lines(last);
        if (!line.isEmpty() && !accountline::isTotalLine(line))
            break;
        --last;
    }
    return last;
}

bool holdsResult(QStringView line)
{
    const QStringView tail = partsOf(line).tail;
    if (tail.isEmpty())
        return false;
    // "1+2=abc" fails both tests, so a recalculation leaves that line alone.
    const QStringView after = tail.sliced(1).trimmed();
    return after.isEmpty() || amounts::plainNumber(after).has_value();
}

LineEvaluation evaluateLine(QStringView line, const Above &above, const Options &options)
{
    const evaluator::NameLookup names = [&above](QStringView name) {
        return valueAbove(above, name);
    };
    return evaluateWith(line, above.lines, above.totalsFrom.value_or(above.last), names, options);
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
    // Whatever Enter makes of the last line, the caret moves on to a new empty line below it.
    edit.breakAfter = caretLine == lineCount - 1;
    const DefinedAbove definedAbove = [&](const QSet<QString> &names) {
        return labelledAbove(lines, caretLine - 1, names);
    };
    // A typed value ("税：=10") has nothing to evaluate before its "=": text as far as Enter goes.
    if (isTextLine(text, definedAbove)) {
        edit.action = EnterEdit::Action::kept;
        return edit;
    }
    edit.evaluation =
        evaluateLine(text, Above{lines, caretLine - 1, std::nullopt, std::nullopt}, options);
    if (!edit.evaluation.ok()) {
        edit.action = EnterEdit::Action::refused;
        return edit;
    }
    edit.action = EnterEdit::Action::written;
    edit.line = withResult(text, edit.evaluation.shown);
    return edit;
}

namespace {

// The walk of flowBelow: what the lines read so far have changed that a line further down could
// read.
class FlowWalk
{
public:
    FlowWalk(const LineAt &lines, qsizetype from, const QString &fromText, bool resultChanged,
             QStringView oldName, const Options &options)
        : m_lines(lines), m_options(options), m_from(from), m_ans(accountline::lineResult(fromText))
    {
        m_written.insert(from, fromText);
        if (resultChanged) {
            noteChange(fromText, true);
            m_blockChanged = !accountline::isTotalLine(fromText);
        } else if (const QStringView name = labelName(fromText);
                   !name.isEmpty() && !namesNothing(name)) {
            // Renamed or newly labelled with the same result: only the name reads anew.
            m_names.insert(folded(name), m_ans);
        }
        // The old name no longer reads this line: below, it reads what it finds above, looked
        // up once a line reads it, so that a name no one reads costs no look upward.
        if (!oldName.isEmpty() && !namesNothing(oldName)) {
            m_names.insert(folded(oldName), std::nullopt);
            m_oldName = folded(oldName);
        }
    }

    // Nothing changed so far can be read below.
    bool done() const { return m_names.isEmpty() && !m_ansChanged && !m_blockChanged; }

    // Line `index`, the next one down: evaluated again when it reads a changed value.
    void step(qsizetype index, const LineShape &shape, Flow &flow)
    {
        if (shape.empty) {
            m_blockChanged = false;
            return;
        }
        if (!shape.letters) {
            // Reads nothing changed; its result, unchanged, is ans below.
            if (shape.result)
                m_ansChanged = false;
            return;
        }
        const QString line = m_lines(index);
        const bool total = accountline::isTotalLine(line);
        QString now = line;
        if (readsChange(line, total)) {
            bool readChanged = total && m_blockChanged;
            const evaluator::NameLookup names = [&](QStringView name) -> std::optional<QString> {
                if (isAns(name)) {
                    if (!m_ansChanged) // the nearest result above, as it stood
                        return valueAbove(Above{view(), index - 1, std::nullopt, std::nullopt},
                                          name);
                    readChanged = true;
                    return m_ans;
                }
                if (namesNothing(name))
                    return std::nullopt;
                const auto found = m_names.find(folded(name));
                if (found != m_names.end()) {
                    readChanged = true;
                    if (found.key() == m_oldName) {
                        *found =
                            valueAbove(Above{view(), m_from - 1, std::nullopt, std::nullopt}, name);
                        m_oldName.clear();
                    }
                    return *found;
                }
                return valueAbove(Above{view(), index - 1, std::nullopt, std::nullopt}, name);
            };
            LineEvaluation evaluation = evaluateWith(line, view(), index - 1, names, m_options);
            if (readChanged)
                now = evaluation.ok() ? withResult(line, evaluation.shown) : withoutResult(line);
            if (now != line) {
                m_written.insert(index, now);
                flow.changedLines.append(index);
                flow.lines.append(now);
                if (!evaluation.ok()) {
                    ++flow.failed;
                    flow.failedLines.append(index);
                    flow.refusals.append(std::move(evaluation));
                }
            }
        }
        const bool changed =
            now != line && accountline::lineResult(now) != accountline::lineResult(line);
        noteChange(now, changed);
        // A total closes its block: the next total reads no further up than it.
        if (total)
            m_blockChanged = false;
    }

private:
    // The lines as they stand with what the walk wrote so far.
    LineAt view() const
    {
        return [this](qsizetype index) {
            const auto found = m_written.constFind(index);
            return found == m_written.cend() ? m_lines(index) : *found;
        };
    }

    // Whether the line may read a changed value: a cheap look at its text, which the
    // evaluation then settles.
    bool readsChange(const QString &line, bool total) const
    {
        if (!holdsResult(line) || isTypedValue(line))
            return false;
        if (total && m_blockChanged)
            return true;
        if (m_ansChanged && line.contains(u"ans", Qt::CaseInsensitive))
            return true;
        for (auto name = m_names.keyBegin(); name != m_names.keyEnd(); ++name) {
            if (line.contains(*name, Qt::CaseInsensitive))
                return true;
        }
        return false;
    }

    // After a line as it now stands: its label names its result for the lines below (a changed
    // one, or one that hides a changed value of the same name), and its result is ans.
    void noteChange(const QString &line, bool changed)
    {
        const std::optional<QString> result = accountline::lineResult(line);
        const QStringView name = labelName(line);
        if (!name.isEmpty() && !namesNothing(name)) {
            if (changed)
                m_names.insert(folded(name), result);
            else
                m_names.remove(folded(name));
            if (folded(name) == m_oldName)
                m_oldName.clear();
        }
        if (result)
            m_ans = result;
        // A line that lost its result changes ans below as one that changed its result does.
        if (result || changed)
            m_ansChanged = changed;
        if (changed)
            m_blockChanged = true;
    }

    const LineAt &m_lines;
    const Options &m_options;
    QHash<qsizetype, QString> m_written;            // lines rewritten so far, by number
    QHash<QString, std::optional<QString>> m_names; // changed values, by case-folded label
    const qsizetype m_from;
    // The old name of line `m_from`, while its value in m_names is still to be looked up above.
    QString m_oldName;
    std::optional<QString> m_ans; // the nearest result above, while it is a changed one
    bool m_ansChanged = false;
    bool m_blockChanged = false;
};

} // namespace

LineShape shapeOf(QStringView line)
{
    return {line.isEmpty(),
            // An ideograph outside the basic plane comes as two surrogates.
            std::any_of(line.begin(), line.end(),
                        [](QChar c) { return c.isLetter() || c.isSurrogate(); }),
            accountline::lineResult(line).has_value()};
}

Flow flowBelow(const LineAt &lines, const ShapeAt &shapes, qsizetype lineCount, qsizetype from,
               const QString &fromText, const Settled &before, const Options &options)
{
    Flow flow;
    const bool resultChanged = !before.result || accountline::lineResult(fromText) != before.result;
    // A name that names nothing (a function, a constant, a total word) is no name to follow.
    const auto nameOf = [](QStringView name) {
        return namesNothing(name) ? QString() : folded(name);
    };
    const QString oldName = nameOf(before.name);
    const bool renamed = oldName != nameOf(labelName(fromText));
    if (!resultChanged && !renamed)
        return flow;
    FlowWalk walk(lines, from, fromText, resultChanged,
                  renamed ? QStringView(oldName) : QStringView(), options);
    for (qsizetype i = from + 1; i < lineCount && !walk.done(); ++i)
        walk.step(i, shapes(i), flow);
    return flow;
}

Recalculation recalculateAll(const QStringList &lines, const Options &options)
{
    Recalculation recalculation;
    QStringList &out = recalculation.lines;
    out.reserve(lines.size());
    const LineAt written = [&out](qsizetype index) { return out.at(index); };
    // The names and "ans" as they stand after each line, so that no line reads upward for them.
    QHash<QString, QString> values; // by the label in case-folded letters
    QSet<QString> labels;           // every label so far, case-folded, with a result or not
    const DefinedAbove definedAbove = [&labels](const QSet<QString> &names) {
        return labels.intersects(names);
    };
    std::optional<QString> lastResult;
    const evaluator::NameLookup names = [&](QStringView name) -> std::optional<QString> {
        if (isAns(name))
            return lastResult;
        if (namesNothing(name))
            return std::nullopt;
        const auto found = values.constFind(folded(name));
        return found == values.cend() ? std::nullopt : std::optional<QString>(*found);
    };
    for (qsizetype i = 0; i < lines.size(); ++i) {
        QString line = lines[i];
        if (holdsResult(line) && !isTextLine(line, definedAbove)) {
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
            labels.insert(folded(name));
            if (result)
                values.insert(folded(name), *result);
            else
                values.remove(folded(name));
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
