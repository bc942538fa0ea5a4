// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "accountline.h"

#include "amounts.h"
#include "evaluator.h"
#include "fullwidth.h"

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
    std::optional<QString> plain = amounts::plainNumber(selected);
    if (plain && *plain == selected)
        return std::nullopt;
    return plain;
}

std::optional<QString> expressionFor(QStringView body, const LinesAbove &linesAbove)
{
    if (isTotalWord(body))
        return blockSum(linesAbove);
    return amounts::plainExpression(body);
}

} // namespace accountline
