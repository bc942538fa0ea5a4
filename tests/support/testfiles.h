// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

// Files as the tests see them: bytes written and read with plain file calls, never with the
// program's own file code, so that a check of what the program wrote does not lean on it.
namespace testfiles {

inline const QString settingsName = QStringLiteral("配置.ini");
inline const QString recordsName = QStringLiteral("计算记录.txt");

// The file's bytes, or the text "(missing)" when it cannot be read, so that a comparison tells
// a missing file from an empty one.
QByteArray readBytes(const QString &path);

// Replaces the file's content with exactly these bytes; false when any step fails.
[[nodiscard]] bool writeBytes(const QString &path, const QByteArray &bytes);

// The text in GB18030 as Qt encodes it, for files a user or another program wrote.
QByteArray gb18030(const QString &text);

// The cells of the first sheet of an .xlsx file as an independent reader (openpyxl, run by
// python3) sees them: a line per row, cells apart by tabs, each "n:<number>", "s:<text>" or
// empty. Nothing when python3 or openpyxl is missing, for the caller to skip; a file the reader
// cannot read gives the one line "(unreadable)".
std::optional<QStringList> xlsxRows(const QString &path);

} // namespace testfiles
