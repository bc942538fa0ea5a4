// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Two running copies of the program saving the same files at the same moment, a hundred times
// each: no line of either history is lost, and each copy's own setting survives the other's
// saves. Each copy is a helper program started as the calculator starts.

#include "testfiles.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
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

// The longest both copies may take together, from start to finish: well inside QtTest's limit
// of 300 s for a test function (and ctest's for the whole program), so that a copy that hangs
// fails the test here, where both copies are still killed, rather than in QtTest's watchdog,
// which ends the test program at once and leaves them running.
constexpr int runLimitMilliseconds = 120'000;

int remaining(const QDeadlineTimer &deadline)
{
    return static_cast<int>(deadline.remainingTime());
}

// Starts both copies and waits until each has said "ready", that is, has read the files; only
// then are both released at once, so that neither can finish its saves before the other has
// read the files it will merge with. Then waits for both to finish.
bool runTogether(const QStringList &first, const QStringList &second)
{
    const QDeadlineTimer deadline(runLimitMilliseconds);
    QProcess copies[2];
    const auto killBoth = qScopeGuard([&copies] {
        for (QProcess &copy : copies) {
            if (copy.state() == QProcess::NotRunning)
                continue;
            copy.kill();
            copy.waitForFinished(10'000);
        }
    });
    const auto failed = [](QProcess &copy, const char *what) {
        qWarning() << what << copy.readAllStandardError();
        return false;
    };
    copies[0].start(QStringLiteral(MERGESAVER_PATH), first);
    copies[1].start(QStringLiteral(MERGESAVER_PATH), second);
    for (QProcess &copy : copies) {
        if (!copy.waitForStarted(remaining(deadline)))
            return failed(copy, "a copy did not start");
        while (!copy.canReadLine()) {
            if (!copy.waitForReadyRead(remaining(deadline)))
                return failed(copy, "a copy did not say that it had read the files");
        }
        if (copy.readLine() != "ready\n")
            return failed(copy, "a copy said something other than ready");
    }
    // QProcess writes only while it waits: hand each copy its byte before waiting for either.
    for (QProcess &copy : copies) {
        copy.write("g");
        copy.closeWriteChannel();
        if (!copy.waitForBytesWritten(remaining(deadline)))
            return failed(copy, "a copy was not released");
    }
    for (QProcess &copy : copies) {
        if (!copy.waitForFinished(remaining(deadline)))
            return failed(copy, "a copy did not finish in time");
        if (copy.exitStatus() != QProcess::NormalExit || copy.exitCode() != 0)
            return failed(copy, "a copy failed");
    }
    return true;
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A settings file with every item, in the order and spelling the program writes, with the
// decimal places and the history's font size given.
QByteArray settingsFile(int places, int fontSize)
{
    return testfiles::gb18030(u"[保留位数]\r\n保留位数=%1\r\n"
                              u"[总在最前]\r\n总在最前=假\r\n"
                              u"[自动复制结果]\r\n自动复制结果=假\r\n自动复制算式=假\r\n"
                              u"[保存窗口位置]\r\n保存窗口位置=假\r\n"
                              u"[退出自动保存设置]\r\n退出自动保存设置=假\r\n"
                              u"[退出自动保存记录]\r\n退出自动保存记录=假\r\n"
                              u"[千位分隔]\r\n千位分隔=假\r\n"
                              u"[字体设置]\r\n文字大小=%2\r\n文字字体=Sans Serif\r\n文字颜色=0\r\n"
                              u"[显示键盘]\r\n显示键盘=0\r\n"
                              u"[皮肤文件]\r\n组合框2现行选中项=0\r\n皮肤文件=无\r\n"_s.arg(places)
                                  .arg(fontSize));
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

    // The file must be the old lines, then each copy's lines in its own order. How the two
    // copies' lines alternate follows the order of their saves, which only the file tells: the
    // expected text takes that order from it, and whatever is missing goes at the end.
    const QByteArray bytes = readBytes(path);
    QVERIFY(bytes.startsWith(old));
    const QByteArray names[] = {testfiles::gb18030(u"甲"_s), testfiles::gb18030(u"乙"_s)};
    QByteArray expected = old;
    int next[2] = {1, 1};
    const auto expectLine = [&](int copy) {
        expected += names[copy] + ' ' + QByteArray::number(next[copy]++) + "\r\n";
    };
    for (const QByteArray &line : bytes.sliced(old.size()).split('\n')) {
        const int copy = line.startsWith(names[1]) ? 1 : 0;
        if (next[copy] <= saves)
            expectLine(copy);
    }
    for (int copy : {0, 1}) {
        while (next[copy] <= saves)
            expectLine(copy);
    }
    QCOMPARE(bytes, expected);
    QCOMPARE(entries(dir->path()), QStringList{recordsName}); // and no lock left behind
}

// One copy changes the decimal places, the other the history's font size, each saving its
// settings a hundred times: each item ends as its own copy last saved it, 100 % 10 and
// 8 + 100 % 40, and every other item as it was.
void TestConcurrentSaves::settingsKeepEachCopysItem()
{
    const auto dir = scratchFolder();
    QVERIFY(dir->isValid());
    const QString path = dir->filePath(settingsName);
    QVERIFY(writeBytes(path, settingsFile(3, 12)));
    QVERIFY(runTogether({u"settings"_s, dir->path(), u"places"_s, QString::number(saves)},
                        {u"settings"_s, dir->path(), u"font"_s, QString::number(saves)}));

    QCOMPARE(readBytes(path), settingsFile(0, 28));
    QCOMPARE(entries(dir->path()), QStringList{settingsName});
}

QTEST_GUILESS_MAIN(TestConcurrentSaves)
#include "tst_concurrentsaves.moc"
