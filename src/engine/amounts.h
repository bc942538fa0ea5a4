// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <optional>

// Amounts as documents and receipts write them: digits grouped by thousands with commas
// ("1,234,567.89", the full-width "，" too) and a currency sign ("¥" or "￥") directly before
// a number. The evaluator knows neither; these functions turn such text into what it reads,
// and write a result with its thousands grouped for the boxes that show it so.
namespace amounts {

// The expression with every grouping comma and every currency sign before a number taken out,
// in one pass. Grouping is recognised only in the whole-number part of a number: a first group
// of one to three digits not starting with 0, then groups of exactly three digits. Any other
// comma ("1,23", "1,2345", "0,5", "1.5,000", "f(1,2)") makes the whole text refused: nothing,
// so that a comma never silently joins two numbers. Inside the parentheses of min, max and
// round, at any depth, a comma separates their arguments and groups nothing: max(1,234) keeps
// its comma, and an amount there is written without grouping. Text without commas or currency
// signs comes back unchanged.
std::optional<QString> plainExpression(QStringView text);

// A single number, possibly signed, grouped or preceded by a currency sign, and followed by 万
// or 亿 and 元 or 块 as the evaluator reads them (amountunits.h), written in plain ASCII digits
// ("-1,234.5" gives "-1234.5", "￥1,000" gives "1000", "3.5万" gives "35000", "25元" gives
// "25"). Nothing when the text is anything but one decimal number, blanks included.
std::optional<QString> plainNumber(QStringView text);

// A result text with the digits before its point grouped by three with ",": "-1234567.5" gives
// "-1,234,567.5". A result in exponent form has one digit before its point and stays as it is.
QString groupedResult(QStringView result);

} // namespace amounts
