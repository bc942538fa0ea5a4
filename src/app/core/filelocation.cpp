#include "filelocation.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {

// Permission bits do not tell whether a file can be made: root passes them all, and a read-only
// mount refuses what they allow. Creating a file (removed again at once) is the one sure test.
bool canCreateFilesIn(const QString &directory)
{
    QTemporaryFile probe(directory + QStringLiteral("/.kestrum-calc-XXXXXX"));
    return probe.open();
}

} // namespace

QString chooseFileDirectory(const QString &programDirectory)
{
    if (canCreateFilesIn(programDirectory))
        return programDirectory;
    const QString userFolder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    QDir().mkpath(userFolder);
    return userFolder;
}
