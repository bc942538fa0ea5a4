// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accountline.h"

#include "amounts.h"
#include "evaluator.h"
#include "fullwidth.h"

#include <QRegularExpression>

#include <array>

namespace accountline {

namespace {

constexpr std::array<QStringView, 5> totalWords = {u"合计", u"总计", u"小计", u"sum", u"total"};

bool isColon(QChar c)
{
    return fullwidth::halfWidth(c) == u':';
}

// The results of the block above, joined into one sum for the evaluator: "(55)+(37)+(6)".
QString blockSum(const LinesAbove &linesAbove)
{
    QString sum;
    while (const std::optional<QString> line = linesAbove()) {
        if (line->isEmpty() || isTotalLine(*line))
            break;
        const std::optional<QString> result = lineResult(*line);
        if (!result)
            continue;
        if (!sum.isEmpty())
            sum.append(u'+');
        sum.append(u'(').append(*result).append(u')');
    }
    return sum.isEmpty() ? QStringLiteral("0") : sum;
}

} // namespace

bool isTotalWord(QStringView text)
{
    const QStringView word = text.trimmed();
    for (const QStringView total : totalWords) {
        if (word.compare(total, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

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
    return isTotalWord(equals < 0 ? body : body.first(equals));
}

std::optional<QString> lineResult(QStringView line)
{
    const qsizetype equals = line.lastIndexOf(u'=');
    if (equals < 0)
        return std::nullopt;
    return amounts::plainNumber(line.sliced(equals + 1).trimmed());
}

std::optional<QString> lineAmount(QStringView line)
{
    if (line.contains(u'='))
        return lineResult(line);
    return amounts::plainNumber(splitLabel(line).body.trimmed());
}

std::optional<QString> plainCopy(QStringView selected)
{
    if (std::optional<QString> plain = amounts::plainNumber(selected))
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
    if (isTotalWord(body))
        return blockSum(linesAbove);
    return amounts::plainExpression(body);
}

} // namespace accountline
