// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two running copies of the program saving the same files at the same moment, a hundred times
// each: no line of either history is lost, and each copy's own setting survives the other's
// saves. Each copy is a helper program started as the calculator starts.

#include "testfiles.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;
using testfiles::readBytes;
using testfiles::recordsName;
using testfiles::settingsName;
using testfiles::writeBytes;

namespace {

constexpr int saves = 100;
constexpr int oldLines = 20'000;

// In memory where the system offers it: the test is about the order of saves, not the disk.
std::unique_ptr<QTemporaryDir> scratchFolder()
{
    const QString shm = u"/dev/shm"_s;
    const bool inMemory = QFileInfo(shm).isDir() && QFileInfo(shm).isWritable();
    return std::make_unique<QTemporaryDir>((inMemory ? shm : QDir::tempPath()) +
                                           u"/kestrum-XXXXXX"_s);
}

// Starts both copies, lets them load, then tells both to begin at once and waits for them.
bool runTogether(const QStringList &first, const QStringList &second)
{
    QProcess copies[2];
    copies[0].start(QStringLiteral(MERGESAVER_PATH), first);
    copies[1].start(QStringLiteral(MERGESAVER_PATH), second);
    for (QProcess &copy : copies) {
        if (!copy.waitForStarted())
            return false;
    }
    // QProcess writes only while it waits: hand each copy its byte before waiting for either.
    for (QProcess &copy : copies) {
        copy.write("g");
        copy.closeWriteChannel();
        if (!copy.waitForBytesWritten())
            return false;
    }
    bool finished = true;
    for (QProcess &copy : copies) {
        finished = copy.waitForFinished(240'000) && copy.exitStatus() == QProcess::NormalExit &&
                   copy.exitCode() == 0 && finished;
        if (!finished)
            qWarning() << copy.readAllStandardError();
    }
    return finished;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

} // namespace

class TestConcurrentSaves : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void recordsKeepEveryLine();
    void settingsKeepEachCopysItem();
};

// Each copy adds a line and saves, a hundred times. Afterwards the file holds the old line and
// all two hundred new ones, each copy's in its own order, and nothing else.
void TestConcurrentSaves::recordsKeepEveryLine()
{
    const auto dir = scratchFolder();
    QVERIFY(dir->isValid());
    const QString path = dir->filePath(recordsName);
    // A history of some length, so that each save takes long enough for the two to overlap.
    const QByteArray old = QByteArray("12345.6789*98765.4321=1219326311.37\r\n").repeated(oldLines);
    QVERIFY(writeBytes(path, old));
    QVERIFY(runTogether({u"records"_s, dir->path(), u"甲"_s, QString::number(saves)},
                        {u"records"_s, dir->path(), u"乙"_s, QString::number(saves)}));

    const QByteArray bytes = readBytes(path);
    QVERIFY2(bytes.endsWith("\r\n"), bytes.right(40).constData());
    QList<QByteArray> lines = bytes.split('\n');
    lines.removeLast(); // after the last line break
    for (QByteArray &line : lines) {
        QVERIFY2(line.endsWith('\r'), "a line break is not CR LF");
        line.chop(1);
    }
    QVERIFY(bytes.startsWith(old));
    const QByteArray names[] = {testfiles::gb18030(u"甲"_s), testfiles::gb18030(u"乙"_s)};
    int next[2] = {1, 1};
    for (const QByteArray &line : lines.sliced(oldLines)) {
        const int copy = line.startsWith(names[0]) ? 0 : 1;
        QCOMPARE(line, names[copy] + ' ' + QByteArray::number(next[copy]));
        ++next[copy];
    }
    QCOMPARE(next[0] - 1, saves);
    QCOMPARE(next[1] - 1, saves);
    QCOMPARE(entries(dir->path()), QStringList{recordsName}); // and no lock left behind
}

// One copy changes the decimal places, the other the history's font size, each saving its
// settings a hundred times: each item ends as its own copy last saved it.
void TestConcurrentSaves::settingsKeepEachCopysItem()
{
    const auto dir = scratchFolder();
    QVERIFY(dir->isValid());
    const QString path = dir->filePath(settingsName);
    QVERIFY(writeBytes(path, testfiles::gb18030(u"[保留位数]\r\n保留位数=3\r\n"
                                                u"[字体设置]\r\n文字大小=12\r\n"_s)));
    QVERIFY(runTogether({u"settings"_s, dir->path(), u"places"_s, QString::number(saves)},
                        {u"settings"_s, dir->path(), u"font"_s, QString::number(saves)}));

    const QByteArray bytes = readBytes(path);
    QVERIFY2(bytes.contains(testfiles::gb18030(u"保留位数=%1\r\n"_s.arg(saves % 10))),
             bytes.constData());
    QVERIFY2(bytes.contains(testfiles::gb18030(u"文字大小=%1\r\n"_s.arg(8 + saves % 40))),
             bytes.constData());
    QCOMPARE(entries(dir->path()), QStringList{settingsName});
}

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
