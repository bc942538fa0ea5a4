// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accountline.h"

#include "amounts.h"
#include "amountunits.h"
#include "evaluator.h"
#include "fullwidth.h"

#include <QRegularExpression>

#include <array>

namespace accountline {

namespace {

// What a line of one of these words gives for the results of the block above it.
enum class Summary
{
    sum,
    mean,
    count
};

struct SummaryWord
{
    QStringView word;
    Summary summary;
};

constexpr std::array<SummaryWord, 10> summaryWords = {{
    {u"合计", Summary::sum},
    {u"总计", Summary::sum},
    {u"小计", Summary::sum},
    {u"sum", Summary::sum},
    {u"total", Summary::sum},
    {u"平均", Summary::mean},
    {u"average", Summary::mean},
    {u"avg", Summary::mean},
    {u"计数", Summary::count},
    {u"count", Summary::count},
}};

std::optional<Summary> summaryOf(QStringView text)
{
    const QStringView word = text.trimmed();
    for (const SummaryWord &entry : summaryWords) {
        if (word.compare(entry.word, Qt::CaseInsensitive) == 0)
            return entry.summary;
    }
    return std::nullopt;
}

bool isColon(QChar c)
{
    return fullwidth::halfWidth(c) == u':';
}

// The results of the block above as one expression for the evaluator: their sum "(55)+(37)+(6)"
// ("0" for none), their mean "((55)+(37)+(6))/3" (the empty text for none, which the evaluator
// refuses as nothing to evaluate) or their number "3". The block ends at an empty line or a line
// that is itself a total, so a total right under another reads nothing.
QString blockSummary(Summary summary, const LinesAbove &linesAbove)
{
    QString sum;
    int count = 0;
    while (const std::optional<QString> line = linesAbove()) {
        if (line->isEmpty() || isTotalLine(*line))
            break;
        const std::optional<QString> result = lineResult(*line);
        if (!result)
            continue;
        if (!sum.isEmpty())
            sum.append(u'+');
        sum.append(u'(').append(*result).append(u')');
        ++count;
    }
    switch (summary) {
    case Summary::sum:
        return count == 0 ? QStringLiteral("0") : sum;
    case Summary::mean:
        return count == 0
                   ? QString()
                   : QStringLiteral("(") + sum + QStringLiteral(")/") + QString::number(count);
    case Summary::count:
        break;
    }
    return QString::number(count);
}

} // namespace

bool isTotalWord(QStringView text)
{
    return summaryOf(text).has_value();
}

// Both parts are views into line, so its text must outlive them. An "=" before the colon, or only
// blanks there, makes the whole line the body.
Parts splitLabel(QStringView line)
{
    for (qsizetype i = 0; i < line.size(); ++i) {
        if (line[i] == u'=')
            break;
        if (isColon(line[i])) {
            if (line.first(i).trimmed().isEmpty())
                break;
            return {line.first(i + 1), line.sliced(i + 1)};
        }
    }
    return {{}, line};
}

bool isTotalLine(QStringView line)
{
    const QStringView body = splitLabel(line).body;
    const qsizetype equals = body.indexOf(u'=');
    // For "合计=98" the "=" is at index 2, so only "合计" is compared.
    return isTotalWord(equals < 0 ? body : body.first(equals));
}

std::optional<QString> lineResult(QStringView line)
{
    // Taking the last "=" reads "1+1=2=2" as 2.
    const qsizetype equals = line.lastIndexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return amounts::plainNumber(line.sliced(equals + 1).trimmed());
}

std::optional<QString> lineAmount(QStringView line)
{
    // A line with "=" never falls back to its body: "12=abc" gives nothing, not 12.
    if (line.contains(u'='))
        return lineResult(line);
    return amounts::plainNumber(splitLabel(line).body.trimmed());
}

std::optional<QString> plainCopy(QStringView selected)
{
    // An amount in 万, 亿, 元 or 块 is copied as written (3.5万 stays 3.5万); only its
    // grouping and currency sign go.
    const bool withUnit =
        !selected.isEmpty() && (amountunits::multiplierDecades(selected.back().unicode()) ||
                                amountunits::isUnit(selected.back().unicode()));
    if (std::optional<QString> plain = withUnit ? std::nullopt : amounts::plainNumber(selected))
        return *plain == selected ? std::nullopt : plain;
    // Numbers grouped by thousands among other text ("ans+0.5=1,234,500.5"): their commas go,
    // and nothing else changes.
    static const QRegularExpression grouped(
        QStringLiteral("(?<![0-9.,])[0-9]{1,3}(?:,[0-9]{3})+(?:\\.[0-9]+)?(?![0-9,])"));
    QString text = selected.toString();
    bool changed = false;
    for (qsizetype from = 0;;) {
        const QRegularExpressionMatch match = grouped.match(text, from);
        if (!match.hasMatch())
            break;
        const QString plain = match.captured().remove(u',');
        text.replace(match.capturedStart(), match.capturedLength(), plain);
        from = match.capturedStart() + plain.size();
        changed = true;
    }
    return changed ? std::optional<QString>(text) : std::nullopt;
}

std::optional<QString> expressionFor(QStringView body, const LinesAbove &linesAbove)
{
    if (const std::optional<Summary> summary = summaryOf(body))
        return blockSummary(*summary, linesAbove);
    return amounts::plainExpression(body);
}

} // namespace accountline
