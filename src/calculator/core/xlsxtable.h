// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QStringList>

#include <optional>

// The notebook's lines as an Excel workbook (.xlsx), the table that the CSV export writes
// (notebook::tableRows) on one sheet: a bold header row 标签, 算式, 结果, then a row per line.
// Spreadsheets read it without being told a charset, and its results are numbers there.
namespace xlsxtable {

// Whether a result in plain digits goes into a cell as a number: a spreadsheet keeps 15
// significant digits of a number, so a result with more is written as text, every digit kept.
bool fitsNumberCell(const QString &plainDigits);

// The bytes of the .xlsx file, or nothing when it could not be built (no room for the scratch
// file that the library writes).
std::optional<QByteArray> workbook(const QStringList &lines);

} // namespace xlsxtable
