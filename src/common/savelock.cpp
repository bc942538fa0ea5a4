// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "savelock.h"

#include <QDir>
#include <QFileInfo>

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
