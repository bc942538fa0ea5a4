// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testfiles.h"

#include <QFile>
#include <QStringEncoder>

namespace testfiles {

// Reads and replaces whole files through QFile, and encodes text as GB18030 bytes.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

bool writeBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A short write counts as failure, and flush() brings out errors in buffered data before the
    // destructor closes the file.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size() && file.flush();
}

QByteArray gb18030(const QString &text)
{
    QStringEncoder encoder("GB18030");
    return encoder.encode(text);
}

} // namespace testfiles
