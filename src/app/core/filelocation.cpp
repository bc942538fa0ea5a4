// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filelocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString settingsName = QStringLiteral("配置.ini");
const QString recordsName = QStringLiteral("计算记录.txt");

// Permission bits do not tell whether a file can be made: root passes them all, and a read-only
// mount refuses what they allow. Creating a file (removed again at once) is the one sure test.
bool canCreateFilesIn(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral("/.kestrum-calc-XXXXXX"));
    return probe.open();
}

} // namespace

FileLocations filesIn(const QString &directory)
{
    return {{directory + u'/' + settingsName, {}}, {directory + u'/' + recordsName, {}}};
}

FileLocations chooseFileLocations(const QString &programDirectory)
{
    if (canCreateFilesIn(programDirectory))
        return filesIn(programDirectory);
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(userFolder);
    FileLocations locations = filesIn(userFolder);
    locations.settings.fallbackPath = programDirectory + u'/' + settingsName;
    locations.records.fallbackPath = programDirectory + u'/' + recordsName;
    return locations;
}
