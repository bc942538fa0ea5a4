// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "runningprogram.h"

#include "testfiles.h"

#include <QDir>
#include <QTest>

// Runs an Application on a temporary folder it owns or on one the caller keeps. Members are
// destroyed in reverse order, so an owned folder outlasts m_app.
RunningProgram::RunningProgram(const Files &files, Start start)
    : m_ownFolder(std::in_place), m_folder(m_ownFolder->path()), m_app(m_folder)
{
    // A failed write leaves the constructor here, before the program is started.
    for (const auto &[name, bytes] : files)
        QVERIFY2(testfiles::writeBytes(filePath(name), bytes), qPrintable(name));
    if (start == Start::Now)
        this->start();
}

// m_ownFolder stays empty, so the folder is not removed afterwards.
RunningProgram::RunningProgram(const InFolder &folder) : m_folder(folder.folder), m_app(m_folder)
{
    start();
}

void RunningProgram::start()
{
    m_app.mainWindow().open();
    m_app.startUp();
}

QString RunningProgram::filePath(const QString &name) const
{
    return QDir(m_folder).filePath(name);
}

QByteArray RunningProgram::fileBytes(const QString &name) const
{
    return testfiles::readBytes(filePath(name));
}
