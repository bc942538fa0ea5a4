// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "testfiles.h"

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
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

std::optional<QStringList> xlsxRows(const QString &path)
{
    // Debian's python3-openpyxl is there for the system's python3, which another python3
    // earlier on the PATH may not see.
    for (const QString &python : {QStringLiteral("/usr/bin/python3"),
                                  QStandardPaths::findExecutable(QStringLiteral("python3"))}) {
        if (python.isEmpty() || !QFile::exists(python))
            continue;
        QProcess reader;
        reader.start(python, {QStringLiteral(XLSX_READER), path});
        if (!reader.waitForFinished(60000) || reader.exitStatus() != QProcess::NormalExit)
            return QStringList{QStringLiteral("(unreadable)")};
        if (reader.exitCode() == 3)
            continue;
        if (reader.exitCode() != 0)
            return QStringList{QStringLiteral("(unreadable)")};
        QStringList rows = QString::fromUtf8(reader.readAllStandardOutput()).split(u'\n');
        rows.removeLast(); // after the last row's line end
        return rows;
    }
    return std::nullopt;
}

} // namespace testfiles
