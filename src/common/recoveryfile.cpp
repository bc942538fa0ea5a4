// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recoveryfile.h"

#include "filecodec.h"
#include "savelock.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

const QString prefix = QStringLiteral("计算记录-未保存-");
const QString suffix = QStringLiteral(".txt");

} // namespace

RecoveryFile::RecoveryFile(const QString &recordsPath)
    : m_folder(QFileInfo(recordsPath).absolutePath())
{}

RecoveryFile::~RecoveryFile() = default;

bool RecoveryFile::hold(const QString &path)
{
    auto lock = std::make_unique<QLockFile>(SaveLock::lockPath(path));
    if (!lock->tryLock(0))
        return false;
    m_lock = std::move(lock);
    m_path = path;
    return true;
}

std::optional<QByteArray> RecoveryFile::take()
{
    if (!m_path.isEmpty())
        return std::nullopt;
    // The names carry the time they were first written: the newest sorts last.
    QStringList names =
        QDir(m_folder).entryList({prefix + u'*' + suffix}, QDir::Files | QDir::Hidden, QDir::Name);
    for (auto name = names.crbegin(); name != names.crend(); ++name) {
        const QString path = QDir(m_folder).filePath(*name);
        if (!hold(path))
            continue;
        // Another copy may have removed it between the listing and the lock.
        if (!QFileInfo::exists(path)) {
            m_lock.reset();
            m_path.clear();
            continue;
        }
        return filecodec::readWholeFile(path);
    }
    return std::nullopt;
}

bool RecoveryFile::write(const QByteArray &data)
{
    // A new name never meets a file another copy left, held or not.
    const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss")) +
                          u'-' + QString::number(QCoreApplication::applicationPid());
    for (int n = 1; m_path.isEmpty() && n <= 100; ++n) {
        const QString path = QDir(m_folder).filePath(
            prefix + stamp + (n > 1 ? u'-' + QString::number(n) : QString()) + suffix);
        if (!QFileInfo::exists(path) && hold(path) && QFileInfo::exists(path)) {
            m_lock.reset(); // made meanwhile by another copy: not ours
            m_path.clear();
        }
    }
    return !m_path.isEmpty() && filecodec::writeFileAtomically(m_path, data);
}

void RecoveryFile::discard()
{
    if (m_path.isEmpty())
        return;
    QFile::remove(m_path);
    m_lock.reset();
    m_path.clear();
}
