#pragma once

#include <QString>

// Single items of the INI settings file, read and written one at a time.
namespace inifile {

// The item's value, or the empty text when the file, section or key is missing.
QString readItem(const QString &path, const QString &section, const QString &key);
// Writes one item and keeps every other byte of the file; false when the write failed.
bool writeItem(const QString &path, const QString &section, const QString &key,
               const QString &value);

} // namespace inifile
