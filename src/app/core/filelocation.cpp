// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "filelocation.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

const QString settingsName = QStringLiteral("配置.ini");
const QString recordsName = QStringLiteral("计算记录.txt");

// Whether the program runs from the folder it was installed to. The prefix is chosen as late as
// install time (cmake --install --prefix; the Debian package installs under /usr whatever the
// build was configured for), so no folder compiled in can tell. What the install rules put
// beside the program's folder can: the menu entry, at the same place relative to bin/ under
// every prefix (minimal container images have dpkg leave out manual pages and /usr/share/doc,
// but not menu entries). The system takes the ".." from the folder a symbolic link leads to.
bool runsWhereInstalled(const QString &programDirectory)
{
    return QFileInfo(programDirectory + u'/' + QStringLiteral(KESTRUM_DESKTOP_ENTRY_FROM_BINDIR))
        .isFile();
}

// Permission bits do not tell whether a file can be made: root passes them all, and a read-only
// mount refuses what they allow. Creating a file (removed again at once) is the one sure test.
bool canCreateFilesIn(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral("/.kestrum-calc-XXXXXX"));
    return probe.open();
}

// The two files beside the program, or in the user's folder, read beside the program until a
// save has put them there.
FileLocations locations(const QString &programDirectory, bool portable)
{
    if (portable)
        return filesIn(programDirectory);
    FileLocations files =
        filesIn(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    files.settings.fallbackPath = programDirectory + u'/' + settingsName;
    files.records.fallbackPath = programDirectory + u'/' + recordsName;
    return files;
}

} // namespace

FileLocations filesIn(const QString &directory)
{
    return {{directory + u'/' + settingsName, {}}, {directory + u'/' + recordsName, {}}};
}

FileLocations chooseFileLocations(const QString &programDirectory)
{
    const bool portable =
        !runsWhereInstalled(programDirectory) && canCreateFilesIn(programDirectory);
    if (!portable)
        QDir().mkpath(QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation));
    return locations(programDirectory, portable);
}

FileLocations fileLocationsToRead(const QString &programDirectory)
{
    // access(2), which QFileInfo asks, knows read-only mounts and what root may do; it can
    // differ from creating a file only where creating fails for other reasons (no inode left).
    const bool portable =
        !runsWhereInstalled(programDirectory) && QFileInfo(programDirectory).isWritable();
    return locations(programDirectory, portable);
}
