// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

// Single items of the INI settings file, read and written one at a time on the file's GB18030
// bytes, in the manner of the classic profile-string functions:
// - a section starts at a line "[name]"; an item is a line "key=value"; a line whose first
//   character is ';' is a comment; lines before the first section belong to no section;
// - section and key names match without regard to ASCII letter case, and blanks around names
//   and values are ignored; a value wrapped in a pair of matching quotes is read without them;
// - the first of duplicate sections, and the first of duplicate keys in it, is the one used;
// - lines end in "\r\n" or "\n"; new lines are written with "\r\n".
namespace inifile {

// The item's value in the file content, or the empty text when the section or key is missing.
QString valueIn(const QByteArray &content, QStringView section, QStringView key);

// The file content with the item set. Only the value of an existing item changes; a missing key
// is added after its section's last line that is neither blank nor a comment (so blank lines and
// comments ahead of the next section stay there), a missing section at the end of the content;
// every other byte stays as it was. Nothing, when the item cannot be stored on one line:
// the key is empty or holds '=', or a name or the value holds a line break.
std::optional<QByteArray> withValue(const QByteArray &content, QStringView section, QStringView key,
                                    QStringView value);

// The item's value, or the empty text when the file, section or key is missing.
QString readItem(const QString &path, const QString &section, const QString &key);
// Writes one item and keeps every other byte of the file; the file is replaced atomically, so a
// failed write leaves it as it was. False when the write failed.
bool writeItem(const QString &path, const QString &section, const QString &key,
               const QString &value);
// The same with the other items taken from the file at readFrom, which may differ from path.
bool writeItem(const QString &path, const QString &section, const QString &key,
               const QString &value, const QString &readFrom);

} // namespace inifile
