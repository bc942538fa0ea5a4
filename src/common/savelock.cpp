// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savelock.h"

#include "appstate.h"
#include "filecodec.h"

#include <QDir>
#include <QFileInfo>

// Makes running copies take turns at reading, merging and writing one file: the constructor tries
// for the lock and ignores failure, and saveInTurn holds it until it returns.
SaveLock::SaveLock(const QString &path) : m_lock(lockPath(path))
{
    m_lock.tryLock(waitMilliseconds);
}

QString SaveLock::lockPath(const QString &path)
{
    const QFileInfo file(path);
    return file.dir().filePath(QStringLiteral(".kestrum-calc-") + file.fileName() +
                               QStringLiteral(".lock"));
}

std::optional<QByteArray> saveInTurn(
    const FilePlace &file,
    const std::function<std::optional<QByteArray>(const std::optional<QByteArray> &disk)> &update)
{
    const SaveLock lock(file.path);
    const QString readFrom = file.readPath();
    const QFileInfo read(readFrom);
    std::optional<QByteArray> disk;
    // A missing file reaches update as empty bytes, an unreadable one as nullopt, so update can
    // tell them apart.
    if (!read.exists() || read.isReadable())
        disk = filecodec::readWholeFile(readFrom);
    const std::optional<QByteArray> updated = update(disk);
    if (!updated)
        return std::nullopt;
    // Matching bytes read from fallbackPath are still written, since path itself has no file yet.
    const bool alreadyThere = updated == disk && read.exists() && readFrom == file.path;
    if (!alreadyThere && !filecodec::writeFileAtomically(file.path, *updated))
        return std::nullopt;
    return updated;
}
