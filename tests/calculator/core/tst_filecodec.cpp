// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Bytes of the program's files: GB18030 text both ways, reading a whole file, and a save that
// either replaces the file completely or leaves the previous one as it was.

#include "filecodec.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testfiles::readBytes;
using testfiles::writeBytes;

class TestFileCodec : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bothWays_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("ASCII with CR LF") << u"10/3=3.33\r\n"_s << QByteArray("10/3=3.33\r\n");
        QTest::newRow("GBK characters are GBK bytes, no byte-order mark")
            << u"配置=真\r\n假！"_s << QByteArray("\xC5\xE4\xD6\xC3=\xD5\xE6\r\n\xBC\xD9\xA3\xA1");
        QTest::newRow("a character outside GBK takes four bytes") << u"1😀2"_s
                                                                  << QByteArray("1\x94\x39\xFC\x36"
                                                                                "2");
        QTest::newRow("the euro sign is the single byte 0x80") << u"€5=5€"_s
                                                               << QByteArray("\x80"
                                                                             "5=5\x80");
        QTest::newRow("0x80 inside a two-byte character is no euro sign")
            << u"丂€"_s << QByteArray("\x81\x40\x80");
        QTest::newRow("empty") << QString() << QByteArray();
    }

    void bothWays()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(filecodec::encode(text), bytes);
        QCOMPARE(filecodec::decode(bytes), text);
    }

    // A zero character, which only a paste puts into a box, would end the text at the next
    // load and lose every line after it: it is not written, and the rest reads back whole.
    void zeroCharactersAreNotWritten_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("inside a line, lines after it")
            << u"1+\u00002=3\r\n6*7=42\r\n"_s << QByteArray("1+2=3\r\n6*7=42\r\n");
        QTest::newRow("next to a euro sign and a GBK character")
            << u"\u0000€\u0000配\u0000"_s << QByteArray("\x80\xC5\xE4");
        QTest::newRow("nothing but zero characters") << u"\u0000\u0000"_s << QByteArray();
    }

    void zeroCharactersAreNotWritten()
    {
        QFETCH(QString, text);
        QFETCH(QByteArray, bytes);
        QCOMPARE(filecodec::encode(text), bytes);
        QCOMPARE(filecodec::decode(bytes), QString(text).remove(QChar::Null));
    }

    void decodeDamagedBytes_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("cut at the first zero byte")
            << QByteArray("1+1=2\r\n") + '\0' + QByteArray("\xC5\xE4\0x", 4) << u"1+1=2\r\n"_s;
        QTest::newRow("a zero byte first gives no text") << QByteArray("\0abc", 4) << QString();
        QTest::newRow("GB18030's own euro sign reads as the euro sign")
            << QByteArray("\xA2\xE3") << u"€"_s;
        QTest::newRow("invalid bytes become U+FFFD") << QByteArray("a\xFF"
                                                                   "b\x81\x20"
                                                                   "c")
                                                     << u"a\uFFFDb\uFFFD c"_s;
    }

    void decodeDamagedBytes()
    {
        QFETCH(QByteArray, bytes);
        QTEST(filecodec::decode(bytes), "text");
    }

    void readWholeFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"计算记录.txt"_s);
        QCOMPARE(filecodec::readWholeFile(path), QByteArray());
        const QByteArray bytes = QByteArray("x\r\n").repeated(100000);
        QVERIFY(writeBytes(path, bytes));
        QCOMPARE(filecodec::readWholeFile(path), bytes);
    }

    // An existing file keeps its permissions; a new one gets what the umask leaves of rw-rw-rw-.
    void writeReplacesTheWholeFile_data()
    {
        QTest::addColumn<QByteArray>("previous"); // "(missing)": no file before
        QTest::addColumn<int>("previousMode");
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("mode");
        QTest::newRow("new file") << QByteArray("(missing)") << 0 << QByteArray("1+1=2\r\n")
                                  << 0644;
        QTest::newRow("longer file is cut to the new content")
            << QByteArray("old, longer content\r\n") << 0640 << QByteArray("new\r\n") << 0640;
        QTest::newRow("no bytes give an empty file")
            << QByteArray("old\r\n") << 0604 << QByteArray() << 0604;
    }

    void writeReplacesTheWholeFile()
    {
        QFETCH(QByteArray, previous);
        QFETCH(int, previousMode);
        QFETCH(QByteArray, data);
        QFETCH(int, mode);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"计算记录.txt"_s);
        const QByteArray nativePath = QFile::encodeName(path);
        if (previous != "(missing)") {
            QVERIFY(writeBytes(path, previous));
            QVERIFY(::chmod(nativePath.constData(), mode_t(previousMode)) == 0);
        }
        const mode_t previousMask = ::umask(022);
        const auto restoreMask = qScopeGuard([&] { ::umask(previousMask); });
        QVERIFY(filecodec::writeFileAtomically(path, data));
        QCOMPARE(readBytes(path), data);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
                 QStringList{u"计算记录.txt"_s});
        struct stat status
        {
        };
        QVERIFY(::stat(nativePath.constData(), &status) == 0);
        QCOMPARE(int(status.st_mode & 07777), mode);
    }

    // A records file written by a Windows GBK tool, with euro signs as 0x80 (also next to and
    // inside two-byte characters), survives a load and a save byte for byte.
    void windowsGbkFileSurvivesLoadAndSave()
    {
        const QByteArray bytes("\x80"
                               "1.5+\xBC\xDB\x80=\x80\r\n"
                               "\x81\x80\x80\x80\xFE\x80\r\n"
                               "\x80\x80");
        QTemporaryDir dir;
        const QString path = dir.filePath(u"计算记录.txt"_s);
        QVERIFY(writeBytes(path, bytes));
        const QString text = filecodec::decode(filecodec::readWholeFile(path));
        QCOMPARE(text.count(u'€'), 7);
        QVERIFY(!text.contains(QChar::ReplacementCharacter));
        QVERIFY(filecodec::writeFileAtomically(path, filecodec::encode(text)));
        QCOMPARE(readBytes(path).toHex(' '), bytes.toHex(' '));
    }

    void writeToAPathThatCannotBeCreated()
    {
        QTemporaryDir dir;
        QVERIFY(writeBytes(dir.filePath(u"file"_s), "x"));
        QVERIFY(!filecodec::writeFileAtomically(dir.filePath(u"file/计算记录.txt"_s), "data"));
        QCOMPARE(readBytes(dir.filePath(u"file"_s)), QByteArray("x"));
    }

    // The folder is read-only for the user who saves. Root passes every permission check, so as
    // root the save runs with the file-system user id of "nobody" (setfsuid, this thread only).
    void writeIntoReadOnlyFolderKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString folder = dir.filePath(u"program"_s);
        QVERIFY(QDir().mkdir(folder));
        const QString path = folder + u"/计算记录.txt"_s;
        QVERIFY(writeBytes(path, "old records\r\n"));
        // Only the folder refuses: the file itself may be written by anyone.
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0666) == 0);
        QVERIFY(::chmod(QFile::encodeName(dir.path()).constData(), 0755) == 0);
        QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0555) == 0);
        const auto writable =
            qScopeGuard([&] { ::chmod(QFile::encodeName(folder).constData(), 0755); });

        bool written = false;
        if (::geteuid() == 0) {
            constexpr uid_t nobody = 65534;
            ::setfsuid(nobody);
            const auto back = qScopeGuard([] { ::setfsuid(0); });
            if (static_cast<uid_t>(::setfsuid(nobody)) != nobody)
                QSKIP("cannot change the file-system user id to test a read-only folder");
            written = filecodec::writeFileAtomically(path, "new records\r\n");
        } else {
            written = filecodec::writeFileAtomically(path, "new records\r\n");
        }
        QVERIFY(!written);
        QCOMPARE(readBytes(path), QByteArray("old records\r\n"));
        QCOMPARE(QDir(folder).entryList(QDir::Files), QStringList{u"计算记录.txt"_s});
    }

    // A file-size limit makes write() stop short, as a full disk does: the first write returns
    // fewer bytes without an error, the next one fails. The old file must survive untouched.
    void writeThatStopsShortKeepsTheOldFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"计算记录.txt"_s);
        const QByteArray old = QByteArray("1+1=2\r\n").repeated(10);
        QVERIFY(writeBytes(path, old));

        const auto previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit previousLimit{};
        QVERIFY(::getrlimit(RLIMIT_FSIZE, &previousLimit) == 0);
        rlimit limit = previousLimit;
        limit.rlim_cur = 4096;
        QVERIFY(::setrlimit(RLIMIT_FSIZE, &limit) == 0);
        const auto restore = qScopeGuard([&] {
            ::setrlimit(RLIMIT_FSIZE, &previousLimit);
            std::signal(SIGXFSZ, previousHandler);
        });

        const bool written = filecodec::writeFileAtomically(path, QByteArray(64 * 1024, 'x'));
        ::setrlimit(RLIMIT_FSIZE, &previousLimit);
        QVERIFY(!written);
        QCOMPARE(readBytes(path), old);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{u"计算记录.txt"_s});
    }
};

QTEST_GUILESS_MAIN(TestFileCodec)
#include "tst_filecodec.moc"
