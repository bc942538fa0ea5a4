// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// What Enter makes of a line of the expression box or the history box: the lines people write
// for accounts. A line may start with a label ending in a colon ("午饭：25+30"), may write its
// amounts as documents do ("￥1,234.50"), and may ask for the total of the lines above it
// ("合计"). Every number goes through the evaluator; nothing here computes on its own.
namespace accountline {

// Gives the lines above the one evaluated, the nearest first, and nothing past the first line.
using LinesAbove = std::function<std::optional<QString>()>;

// A label is the text before the first colon (":" or "："), when it is not empty and holds no
// "=". The rest of the line is its body; a line without a label is all body.
struct Parts
{
    QStringView label; // with its colon; empty when the line has no label
    QStringView body;
};
Parts splitLabel(QStringView line);

// The text, blanks aside, is one of the words asking for a total of the block above, in any
// letter case: 合计, 总计, 小计, sum, total for the sum of its results; 平均, average, avg for
// their mean; 计数, count for their number.
bool isTotalWord(QStringView text);

// The line's body is a total word (isTotalWord); a line evaluated already ("合计=98") counts too.
bool isTotalLine(QStringView line);

// The number after the line's last "=", in plain digits; nothing when the line has no "=" or
// no number follows it.
std::optional<QString> lineResult(QStringView line);

// The amount a line stands for: its result when it has one, else the line's body when that is
// a single number. Nothing otherwise.
std::optional<QString> lineAmount(QStringView line);

// What Copy and Cut put on the clipboard for a selection that is one number grouped by thousands
// or after a currency sign: its plain digits; for one that holds numbers grouped by thousands
// among other text (a whole line): the text with those numbers in plain digits. Nothing for any
// other selection, which is copied as it stands.
std::optional<QString> plainCopy(QStringView selected);

// What the evaluator reads for a line's body (without its label and result): for a total word,
// the sum, mean or number of the results of the lines above, up to the nearest empty line or line
// that is itself a total ("(55)+(37)+(6)", "0" for none;
// "((55)+(37)+(6))/3", the empty text for none; "3"); else the body without grouping commas and
// currency signs. Nothing when a comma groups no thousands.
std::optional<QString> expressionFor(QStringView body, const LinesAbove &linesAbove);

} // namespace accountline
