// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Where the program's files go: in the user's configuration folder for the application when the
// program runs where it was installed (its menu entry lies at share/applications beside its bin
// folder, as the install rules put it), whoever may write to that folder; otherwise beside the
// program when its folder takes new files, else in the user's folder too. There, a file only
// the program's folder holds is read from the program's folder until the first save.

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

    // The program's folder: "portable" (a folder of its own), "installed" (<prefix>/bin with the
    // menu entry at <prefix>/share/applications), "installed, through a link" (a symbolic link
    // to such a bin folder), or "bin without menu entry" (<prefix>/bin, and nothing installed
    // beside it). Which files the program's folder and the user's folder hold at start-up
    // ("settings", "records"), where both files are saved and where each file is read from:
    // "program" or "user" (its folder).
    void choice_data()
    {
        QTest::addColumn<QString>("layout");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QStringList>("inProgramFolder");
        QTest::addColumn<QStringList>("inUserFolder");
        QTest::addColumn<QString>("savedIn");
        QTest::addColumn<QString>("settingsReadFrom");
        QTest::addColumn<QString>("recordsReadFrom");
        const QString portable = u"portable"_s;
        const QString installed = u"installed"_s;
        const QStringList none;
        const QStringList both{u"settings"_s, u"records"_s};
        QTest::newRow("writable folder: a portable copy")
            << portable << false << both << none << u"program"_s << u"program"_s << u"program"_s;
        QTest::newRow("read-only folder without files")
            << portable << true << none << none << u"user"_s << u"user"_s << u"user"_s;
        QTest::newRow("read-only folder with both files: a portable copy on read-only media")
            << portable << true << both << none << u"user"_s << u"program"_s << u"program"_s;
        QTest::newRow("read-only folder with both files, the user's folder with its own")
            << portable << true << both << both << u"user"_s << u"user"_s << u"user"_s;
        QTest::newRow("read-only folder with the settings, the user's folder with the records")
            << portable << true << QStringList{u"settings"_s} << QStringList{u"records"_s}
            << u"user"_s << u"program"_s << u"user"_s;
        // Root may write into /usr/bin: the package's program is an installed copy all the same.
        QTest::newRow("installed, the prefix writable: an installed copy")
            << installed << false << none << none << u"user"_s << u"user"_s << u"user"_s;
        QTest::newRow("installed, writable, files an earlier version kept beside the program")
            << installed << false << both << none << u"user"_s << u"program"_s << u"program"_s;
        QTest::newRow("installed, read-only")
            << installed << true << none << none << u"user"_s << u"user"_s << u"user"_s;
        QTest::newRow("installed, run through a symbolic link to its bin folder")
            << u"installed, through a link"_s << false << none << none << u"user"_s << u"user"_s
            << u"user"_s;
        QTest::newRow("a writable bin folder without the menu entry: a portable copy")
            << u"bin without menu entry"_s << false << both << none << u"program"_s << u"program"_s
            << u"program"_s;
    }

    void choice()
    {
        QFETCH(QString, layout);
        QFETCH(bool, readOnly);
        QFETCH(QStringList, inProgramFolder);
        QFETCH(QStringList, inUserFolder);
        QFETCH(QString, savedIn);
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
        QString program = dir.filePath(u"程序"_s);
        if (layout != u"portable") {
            const QString prefix = dir.filePath(u"前缀"_s);
            program = prefix + u"/bin"_s;
            QVERIFY(QDir().mkpath(program));
            if (layout.startsWith(u"installed")) {
                const QString entries = prefix + u"/share/applications"_s;
                QVERIFY(QDir().mkpath(entries));
                QVERIFY(
                    writeBytes(entries + u"/org.kestrum.calculator.desktop"_s, "[Desktop Entry]"));
            }
            if (layout == u"installed, through a link") {
                QVERIFY(QFile::link(program, dir.filePath(u"链接"_s)));
                program = dir.filePath(u"链接"_s);
            }
        } else {
            QVERIFY(QDir().mkdir(program));
        }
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

        const auto folderOf = [&](const QString &where) {
            return where == u"program" ? program : userFolder;
        };
        const QString saveFolder = folderOf(savedIn);
        QCOMPARE(chosen.settings.path, saveFolder + u"/配置.ini"_s);
        QCOMPARE(chosen.records.path, saveFolder + u"/计算记录.txt"_s);
        QCOMPARE(chosen.settings.readPath(), folderOf(settingsReadFrom) + u"/配置.ini"_s);
        QCOMPARE(chosen.records.readPath(), folderOf(recordsReadFrom) + u"/计算记录.txt"_s);
        // Saves write into an existing folder only.
        QVERIFY(QFileInfo(saveFolder).isDir());
        // Nothing is left in the program's folder (the test of a portable folder removes its
        // file again).
        QCOMPARE(QDir(program).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 programFiles);

        // Once saved in the user's folder, a file is read from there.
        QVERIFY(writeBytes(chosen.settings.path, "saved"));
        QCOMPARE(chosen.settings.readPath(), chosen.settings.path);
    }
};

QTEST_GUILESS_MAIN(TestFileLocation)
#include "tst_filelocation.moc"
