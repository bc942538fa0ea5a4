// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the program's files go: beside the program when its folder takes new files, else in the
// user's configuration folder for the application; there, a file only the program's folder
// holds is read from the program's folder until the first save.

#include "filelocation.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <sys/fsuid.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testfiles::writeBytes;

namespace {

// Runs the choice with the file-system rights of "nobody" when root, for whom a folder's
// permission bits refuse nothing.
FileLocations chooseAsOrdinaryUser(const QString &programDirectory, bool *couldDropRights)
{
    *couldDropRights = true;
    if (::geteuid() != 0)
        return chooseFileLocations(programDirectory);
    constexpr uid_t nobody = 65534;
    ::setfsuid(nobody);
    const auto back = qScopeGuard([] { ::setfsuid(0); });
    if (static_cast<uid_t>(::setfsuid(nobody)) != nobody) {
        *couldDropRights = false;
        return {};
    }
    return chooseFileLocations(programDirectory);
}

} // namespace

class TestFileLocation : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QCoreApplication::setApplicationName(u"kestrum-calc"_s); }

    // Which files the program's folder and the user's folder hold at start-up ("settings",
    // "records"), and where each file is read from: "program" or "user" (its folder).
    void choice_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("inProgramFolder");
        QTest::addColumn<QStringList>("inUserFolder");
        QTest::addColumn<QString>("settingsReadFrom");
        QTest::addColumn<QString>("recordsReadFrom");
        const QStringList none;
        const QStringList both{u"settings"_s, u"records"_s};
        QTest::newRow("writable folder: a portable copy")
            << false << both << none << u"program"_s << u"program"_s;
        QTest::newRow("read-only folder: an installed copy")
            << true << none << none << u"user"_s << u"user"_s;
        QTest::newRow("read-only folder with both files: a portable copy on read-only media")
            << true << both << none << u"program"_s << u"program"_s;
        QTest::newRow("read-only folder with both files, the user's folder with its own")
            << true << both << both << u"user"_s << u"user"_s;
        QTest::newRow("read-only folder with the settings, the user's folder with the records")
            << true << QStringList{u"settings"_s} << QStringList{u"records"_s} << u"program"_s
            << u"user"_s;
    }

    void choice()
    {
        QFETCH(bool, readOnly);
        QFETCH(QStringList, inProgramFolder);
        QFETCH(QStringList, inUserFolder);
        QFETCH(QString, settingsReadFrom);
        QFETCH(QString, recordsReadFrom);
        QTemporaryDir dir;
        // Configuration folders go where the user who saves (maybe "nobody") may create them.
        const QString config = dir.filePath(u"config"_s);
        QVERIFY(QDir().mkdir(config));
        QVERIFY(::chmod(QFile::encodeName(config).constData(), 0777) == 0);
        const QByteArray previousConfig = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config));
        const auto restoreConfig = qScopeGuard([&] {
            if (previousConfig.isNull())
                qunsetenv("XDG_CONFIG_HOME");
            else
                qputenv("XDG_CONFIG_HOME", previousConfig);
        });
        const QString userFolder = config + u"/kestrum-calc"_s;
        const QString program = dir.filePath(u"程序"_s);
        QVERIFY(QDir().mkdir(program));
        const auto fileName = [](const QString &file) {
            return file == u"settings" ? u"配置.ini"_s : u"计算记录.txt"_s;
        };
        for (const QString &file : inProgramFolder)
            QVERIFY(writeBytes(program + u'/' + fileName(file), "program"));
        if (!inUserFolder.isEmpty())
            QVERIFY(QDir().mkdir(userFolder));
        for (const QString &file : inUserFolder)
            QVERIFY(writeBytes(userFolder + u'/' + fileName(file), "user"));
        const QStringList programFiles =
            QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
        const QByteArray programPath = QFile::encodeName(program);
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(programPath.constData(), readOnly ? 0555 : 0777) == 0);
        const auto writable = qScopeGuard([&] { ::chmod(programPath.constData(), 0755); });

        bool couldDropRights = true;
        const FileLocations chosen = chooseAsOrdinaryUser(program, &couldDropRights);
        if (!couldDropRights)
            QSKIP("cannot change the file-system user id to test a read-only folder");

        const QString saveFolder = readOnly ? userFolder : program;
        QCOMPARE(chosen.settings.path, saveFolder + u"/配置.ini"_s);
        QCOMPARE(chosen.records.path, saveFolder + u"/计算记录.txt"_s);
        const auto folderOf = [&](const QString &readFrom) {
            return readFrom == u"program" ? program : userFolder;
        };
        QCOMPARE(chosen.settings.readPath(), folderOf(settingsReadFrom) + u"/配置.ini"_s);
        QCOMPARE(chosen.records.readPath(), folderOf(recordsReadFrom) + u"/计算记录.txt"_s);
        // Saves write into an existing folder only.
        QVERIFY(QFileInfo(saveFolder).isDir());
        // The test file is removed again.
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 programFiles);

        // Once saved in the user's folder, a file is read from there.
        QVERIFY(writeBytes(chosen.settings.path, "saved"));
        QCOMPARE(chosen.settings.readPath(), chosen.settings.path);
    }
};

QTEST_GUILESS_MAIN(TestFileLocation)
#include "tst_filelocation.moc"
