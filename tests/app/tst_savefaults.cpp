// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saves of the records file and the settings file when the file system works against them: a
// full disk, a read-only folder or file, a folder that cannot be read (nor synced), a symbolic
// link, and a save killed at a random moment.
// After each, the file holds either its old or its new content, never anything else, and no
// temporary file is left beside it.

#include "filecodec.h"
#include "inifile.h"
#include "testfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <poll.h>
#include <random>
#include <spawn.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using namespace Qt::StringLiterals;
using testfiles::readBytes;
using testfiles::recordsName;
using testfiles::settingsName;
using testfiles::writeBytes;

extern char **environ;

namespace {

const QString fontSection = u"字体设置"_s;
const QString fontKey = u"文字字体"_s;

enum class Saver
{
    Records,
    Settings
};

// A settings file as the program writes it.
QByteArray settingsFile(const QString &fontFace)
{
    return testfiles::gb18030(
        u"[保留位数]\r\n保留位数=1\r\n[总在最前]\r\n总在最前=假\r\n"
        u"[自动复制结果]\r\n自动复制结果=真\r\n自动复制算式=假\r\n"
        u"[保存窗口位置]\r\n保存窗口位置=真\r\n窗口左边=120\r\n窗口顶边=130\r\n"
        u"[字体设置]\r\n文字大小=12\r\n文字字体="_s +
        fontFace + u"\r\n文字颜色=255\r\n"_s);
}

// A history of about `size` bytes.
QByteArray history(qsizetype size, char digit)
{
    QByteArray line = "1+" + QByteArray(1, digit) + "=" + QByteArray(1, char(digit + 1)) + "\r\n";
    return line.repeated(size / line.size());
}

QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// The save the program makes: the whole records file, or one item of the settings file (here
// the history font's face, the one text item).
bool save(Saver saver, const QString &path, const QByteArray &recordsData, const QString &fontFace)
{
    if (saver == Saver::Records)
        return filecodec::writeFileAtomically(path, recordsData);
    return inifile::writeItem(path, fontSection, fontKey, fontFace);
}

// The helper program, started with pipes to its standard input and output.
struct Helper
{
    pid_t pid = -1;
    int input = -1;  // the helper's standard input
    int output = -1; // the helper's standard output

    explicit Helper(const QList<QByteArray> &arguments)
    {
        QList<QByteArray> all{QByteArray(SAVEHELPER_PATH)};
        all += arguments;
        std::vector<char *> argv;
        for (QByteArray &argument : all)
            argv.push_back(argument.data());
        argv.push_back(nullptr);

        int in[2] = {-1, -1};
        int out[2] = {-1, -1};
        if (::pipe(in) != 0 || ::pipe(out) != 0)
            return;
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, in[0], STDIN_FILENO);
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        for (const int end : {in[0], in[1], out[0], out[1]})
            posix_spawn_file_actions_addclose(&actions, end);
        if (::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
        ::close(in[0]);
        ::close(out[1]);
        input = in[1];
        output = out[0];
    }

    ~Helper()
    {
        // Still running after a failed check: end it (its saving process goes with it).
        if (pid > 0) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, nullptr, 0);
        }
        ::close(input);
        ::close(output);
    }

    // Closes the helper's input and waits for it; its exit code, or -1.
    int finish()
    {
        ::close(input);
        input = -1;
        int status = 0;
        const bool exited = ::waitpid(pid, &status, 0) == pid;
        pid = -1;
        return exited && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    bool readExactly(void *buffer, std::size_t size)
    {
        auto *bytes = static_cast<char *>(buffer);
        while (size > 0) {
            pollfd ready{output, POLLIN, 0};
            if (::poll(&ready, 1, 20000) != 1)
                return false;
            const ssize_t n = ::read(output, bytes, size);
            if (n <= 0)
                return false;
            bytes += n;
            size -= std::size_t(n);
        }
        return true;
    }
};

// The helper's arguments for one save; as root it drops to the user "nobody" first, so that the
// save meets the permissions an ordinary user meets.
QList<QByteArray> saveArguments(Saver saver, const QString &path, const QString &dataFile,
                                const QString &fontFace)
{
    QList<QByteArray> arguments;
    if (::geteuid() == 0)
        arguments << "--as-nobody";
    if (saver == Saver::Records)
        arguments << "records" << path.toUtf8() << dataFile.toUtf8();
    else
        arguments << "settings" << path.toUtf8() << fontSection.toUtf8() << fontKey.toUtf8()
                  << fontFace.toUtf8();
    return arguments;
}

bool setMode(const QString &path, mode_t mode)
{
    return ::chmod(QFile::encodeName(path).constData(), mode) == 0;
}

} // namespace

class TestSaveFaults : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullFileSystem_data();
    void fullFileSystem();
    void permissions_data();
    void permissions();
    void symbolicLink_data();
    void symbolicLink();
    void killedSaves_data();
    void killedSaves();
    void othersFilesSurvive_data();
    void othersFilesSurvive();
};

void TestSaveFaults::fullFileSystem_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<int>("oldSize"); // records only: the old file's size
    QTest::addColumn<int>("fillerSize");
    QTest::addColumn<int>("newSize"); // records: the new file; settings: the font face's length
    QTest::addColumn<bool>("saved");

    // The file system holds 64 KiB in 4 KiB pages; a file takes whole pages.
    QTest::newRow("records: room enough") << Saver::Records << 8192 << 16384 << 20000 << true;
    QTest::newRow("records: larger than the free space")
        << Saver::Records << 8192 << 40960 << 32768 << false;
    QTest::newRow("records: fits only once the old file is gone")
        << Saver::Records << 24576 << 16384 << 28672 << false;
    QTest::newRow("records: no free page at all") << Saver::Records << 4096 << 61440 << 10 << false;
    QTest::newRow("settings: room enough") << Saver::Settings << 0 << 57344 << 20 << true;
    QTest::newRow("settings: no free page for the copy")
        << Saver::Settings << 0 << 61440 << 20 << false;
    QTest::newRow("settings: a font face of a million characters")
        << Saver::Settings << 0 << 0 << (1 << 20) << false;
}

void TestSaveFaults::fullFileSystem()
{
    QFETCH(Saver, saver);
    QFETCH(int, oldSize);
    QFETCH(int, fillerSize);
    QFETCH(int, newSize);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    const QString fs = dir.filePath(u"fs"_s);
    QVERIFY(QDir().mkdir(fs));
    if (::mount("tmpfs", QFile::encodeName(fs).constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(u"cannot mount a 64 KiB tmpfs to fill up (%1): needs root, or a user and "
                         u"mount namespace of its own (unshare -rm)"_s.arg(
                             QString::fromLocal8Bit(strerror(errno)))));
    const auto unmount =
        qScopeGuard([&] { ::umount2(QFile::encodeName(fs).constData(), MNT_DETACH); });

    const bool records = saver == Saver::Records;
    const QString path = fs + u'/' + (records ? recordsName : settingsName);
    const QByteArray old = records ? history(oldSize, '1') : settingsFile(u"DejaVu Sans"_s);
    QVERIFY(writeBytes(path, old));
    if (fillerSize > 0)
        QVERIFY(writeBytes(fs + u"/filler"_s, QByteArray(fillerSize, 'x')));
    const QStringList before = entries(fs);

    const QByteArray newRecords = records ? history(newSize, '5') : QByteArray();
    const QString newFace = newSize > 1000 ? QString(newSize, u'字') : QString(newSize, u'W');
    QCOMPARE(save(saver, path, newRecords, newFace), saved);
    const QByteArray expected = !saved ? old : records ? newRecords : settingsFile(newFace);
    QVERIFY2(readBytes(path) == expected, "the file is neither its old nor its new content");
    QCOMPARE(entries(fs), before);
}

// A read-only folder (the file itself could be written by anyone), or a read-only file in a
// folder where anyone may create files: the save is refused and the file stays as it was,
// rather than being replaced by a new one. (The records file in a read-only folder is a test of
// the codec's own.) A folder its user may write to but not read takes the save, although it
// cannot be opened to be synced once the new file is renamed into it: the save reports success
// and the file is the new one.
void TestSaveFaults::permissions_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<int>("folderMode");
    QTest::addColumn<int>("fileMode");
    QTest::addColumn<bool>("saved");
    QTest::newRow("settings: read-only folder") << Saver::Settings << 0555 << 0666 << false;
    QTest::newRow("records: read-only file") << Saver::Records << 0777 << 0444 << false;
    QTest::newRow("settings: read-only file") << Saver::Settings << 0777 << 0444 << false;
    QTest::newRow("records: write-only folder, whose sync fails")
        << Saver::Records << 0333 << 0666 << true;
}

void TestSaveFaults::permissions()
{
    QFETCH(Saver, saver);
    QFETCH(int, folderMode);
    QFETCH(int, fileMode);
    QFETCH(bool, saved);

    QTemporaryDir dir;
    QVERIFY(setMode(dir.path(), 0755)); // the user who saves must reach the folder
    const QString folder = dir.filePath(u"program"_s);
    QVERIFY(QDir().mkdir(folder));
    const bool records = saver == Saver::Records;
    const QString path = folder + u'/' + (records ? recordsName : settingsName);
    const QByteArray old = records ? history(4096, '1') : settingsFile(u"DejaVu Sans"_s);
    QVERIFY(writeBytes(path, old));
    const QByteArray newRecords = history(8192, '5');
    const QString newFace = u"WenQuanYi Zen Hei"_s;
    const QString dataFile = dir.filePath(u"new-records"_s);
    QVERIFY(writeBytes(dataFile, newRecords));
    QVERIFY(setMode(dataFile, 0644));
    QVERIFY(setMode(path, mode_t(fileMode)));
    QVERIFY(setMode(folder, mode_t(folderMode)));
    const auto restore = qScopeGuard([&] { setMode(folder, 0755); });

    QCOMPARE(Helper(saveArguments(saver, path, dataFile, newFace)).finish(), saved ? 0 : 1);
    QVERIFY(setMode(folder, 0755)); // the test lists the folder
    const QByteArray expected = !saved ? old : records ? newRecords : settingsFile(newFace);
    QVERIFY2(readBytes(path) == expected, "the file is neither its old nor its new content");
    QCOMPARE(entries(folder), QStringList{QFileInfo(path).fileName()});
}

// The path is a symbolic link, as when a user keeps the files elsewhere: the save goes to the
// link's target and the link stays. A link to a missing file creates that file; a link that
// points to itself leads nowhere, and the save replaces it by the file itself.
void TestSaveFaults::symbolicLink_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::addColumn<QString>("kind");

    for (const Saver saver : {Saver::Records, Saver::Settings}) {
        const char *name = saver == Saver::Records ? "records" : "settings";
        QTest::addRow("%s: link to a file in another folder", name) << saver << u"file"_s;
        QTest::addRow("%s: link to a missing file", name) << saver << u"dangling"_s;
        QTest::addRow("%s: link to itself", name) << saver << u"loop"_s;
    }
}

void TestSaveFaults::symbolicLink()
{
    QFETCH(Saver, saver);
    QFETCH(QString, kind);

    QTemporaryDir dir;
    const QString program = dir.filePath(u"program"_s);
    const QString elsewhere = dir.filePath(u"elsewhere"_s);
    QVERIFY(QDir().mkdir(program) && QDir().mkdir(elsewhere));
    const bool records = saver == Saver::Records;
    const QString name = records ? recordsName : settingsName;
    const QString link = program + u'/' + name;
    const bool loop = kind == u"loop";
    const QString target = loop ? link : elsewhere + u'/' + name;
    const QByteArray old = records ? history(4096, '1') : settingsFile(u"DejaVu Sans"_s);
    if (kind == u"file")
        QVERIFY(writeBytes(target, old));
    QVERIFY(QFile::link(target, link));

    const QByteArray newRecords = history(8192, '5');
    const QString newFace = u"WenQuanYi Zen Hei"_s;
    QVERIFY(save(saver, link, newRecords, newFace));

    QByteArray expected = newRecords;
    if (!records)
        expected = kind == u"file"
                       ? settingsFile(newFace)
                       : testfiles::gb18030(u"[字体设置]\r\n文字字体="_s + newFace + u"\r\n"_s);
    QVERIFY2(readBytes(target) == expected, "the link's target does not hold the new content");
    QCOMPARE(QFileInfo(link).isSymLink(), !loop);
    if (!loop) {
        QCOMPARE(QFileInfo(link).symLinkTarget(), target);
        QCOMPARE(entries(elsewhere), QStringList{name});
    }
    QCOMPARE(entries(program), QStringList{name});
}

void TestSaveFaults::killedSaves_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::newRow("records") << Saver::Records;
    QTest::newRow("settings") << Saver::Settings;
}

// A helper program saves the file over and over, alternating two contents, and is killed with
// SIGKILL at a random moment, a thousand times. After every kill the file must hold one of the
// two contents exactly, and the folder must hold nothing else.
void TestSaveFaults::killedSaves()
{
    QFETCH(Saver, saver);
    constexpr int kills = 1000;

    // In memory where the system offers it: a kill does not lose what the kernel has taken, so
    // the disk adds nothing to this test but the time its syncs take.
    const QString shm = u"/dev/shm"_s;
    QTemporaryDir dir(QFileInfo(shm).isDir() && QFileInfo(shm).isWritable()
                          ? shm + u"/kestrum-XXXXXX"_s
                          : QDir::tempPath() + u"/kestrum-XXXXXX"_s);
    QVERIFY(dir.isValid());
    const QString folder = dir.filePath(u"program"_s);
    QVERIFY(QDir().mkdir(folder));
    const bool records = saver == Saver::Records;
    const QString path = folder + u'/' + (records ? recordsName : settingsName);
    const QString faceA = u"DejaVu Sans"_s;
    const QString faceB = u"WenQuanYi Zen Hei, a longer name for a longer file"_s;
    // Contents of different sizes, so that a cut or a mix of the two shows.
    const QByteArray contentA = records ? history(64 * 1024, '1') : settingsFile(faceA);
    const QByteArray contentB = records ? history(160 * 1024, '5') : settingsFile(faceB);
    QVERIFY(writeBytes(path, contentA));
    const QString fileA = dir.filePath(u"a"_s);
    const QString fileB = dir.filePath(u"b"_s);
    QVERIFY(writeBytes(fileA, contentA) && writeBytes(fileB, contentB));
    const QList<QByteArray> arguments =
        records ? QList<QByteArray>{"loop-records", path.toUtf8(), fileA.toUtf8(), fileB.toUtf8()}
                : QList<QByteArray>{"loop-settings",  path.toUtf8(),  fontSection.toUtf8(),
                                    fontKey.toUtf8(), faceA.toUtf8(), faceB.toUtf8()};

    Helper helper(arguments);
    QVERIFY(helper.pid > 0);
    // The kills land within the first three saves of each process, whatever a save costs in
    // this build. A save in a freshly forked process may take longer than the helper's first
    // one (the sanitizers' memory, a busy machine): while every kill so far has found the same
    // content, the window doubles after each hundred kills.
    std::int64_t saveMicroseconds = 0;
    QVERIFY2(helper.readExactly(&saveMicroseconds, sizeof saveMicroseconds),
             "the helper did not start");
    QCOMPARE(readBytes(path), contentA);
    std::mt19937 random(records ? 1 : 2);
    std::int64_t window = 3 * saveMicroseconds;
    int sawA = 0;
    int sawB = 0;
    int mostStray = 0;
    for (int kill = 0; kill < kills; ++kill) {
        if (kill > 0 && kill % 100 == 0 && (sawA == 0 || sawB == 0))
            window *= 2;
        std::uniform_int_distribution<std::int64_t> delayMicroseconds(0, window);
        const char request = 'G';
        QCOMPARE(::write(helper.input, &request, 1), ssize_t(1));
        pid_t saving = -1;
        QVERIFY2(helper.readExactly(&saving, sizeof saving), "the helper did not fork");
        std::this_thread::sleep_for(std::chrono::microseconds(delayMicroseconds(random)));
        QCOMPARE(::kill(saving, SIGKILL), 0);
        char killed = 0;
        QVERIFY2(helper.readExactly(&killed, 1), "the helper did not see the kill");

        const QByteArray now = readBytes(path);
        QVERIFY2(
            now == contentA || now == contentB,
            qPrintable(
                u"after kill %1 the file holds %2 bytes that are neither content"_s.arg(kill).arg(
                    now.size())));
        (now == contentA ? sawA : sawB) += 1;
        mostStray = std::max(mostStray, int(entries(folder).size()) - 1);
    }
    QCOMPARE(helper.finish(), 0);
    qInfo("%d kills within %lld microseconds: old content %d times, new content %d times; most "
          "files left beside it: %d",
          kills, static_cast<long long>(window), sawA, sawB, mostStray);
    QVERIFY2(sawA > 0 && sawB > 0, "the kills did not land between saves");
    // A kill between creating the temporary file (".kestrum-calc-配置.ini-AbC123") and renaming
    // it over the file leaves it there. Each save removes such leftovers first, so at most the
    // one of the latest kill is ever left.
    QVERIFY2(mostStray <= 1, qPrintable(u"%1 temporary files piled up"_s.arg(mostStray)));
}

void TestSaveFaults::othersFilesSurvive_data()
{
    QTest::addColumn<Saver>("saver");
    QTest::newRow("records") << Saver::Records;
    QTest::newRow("settings") << Saver::Settings;
}

// Files of the user's (or of other programs) whose names resemble the files or the temporary
// files of a save stay untouched, byte for byte; only the leftover of an interrupted save of
// the same file goes.
void TestSaveFaults::othersFilesSurvive()
{
    QFETCH(Saver, saver);
    const QStringList lookAlikes = {
        u"配置.ini.backup"_s,
        u"计算记录.txt.202401"_s,
        u"配置.ini.AbC123"_s,
        u"计算记录.txt.old"_s,
        u"配置.ini~"_s,
        u".配置.ini.swp"_s,
        u"kestrum-calc-配置.ini-AbC123"_s,   // not hidden
        u".kestrum-calc-配置.ini-AbC12"_s,   // five characters
        u".kestrum-calc-配置.ini-AbC1234"_s, // seven characters
        u".kestrum-calc-配置.ini-AbC-12"_s,  // not a letter or digit
        u".kestrum-calc-配置.ini.AbC123"_s,
        u".kestrum-calc-AbC123"_s,
        u".kestrum-calc-计算记录.txt~AbC123"_s,
    };

    QTemporaryDir dir;
    const QString folder = dir.path();
    const bool records = saver == Saver::Records;
    const QString name = records ? recordsName : settingsName;
    const QString path = folder + u'/' + name;
    const QString otherPath = folder + u'/' + (records ? settingsName : recordsName);
    const QByteArray other = records ? settingsFile(u"DejaVu Sans"_s) : history(4096, '1');
    QVERIFY(writeBytes(path, records ? history(4096, '1') : settingsFile(u"DejaVu Sans"_s)));
    QVERIFY(writeBytes(otherPath, other));
    for (const QString &lookAlike : lookAlikes)
        QVERIFY(writeBytes(folder + u'/' + lookAlike, lookAlike.toUtf8()));
    // Left by a save of the other file that was killed: that file's next save removes it.
    const QString othersLeftover =
        u".kestrum-calc-"_s + QFileInfo(otherPath).fileName() + u"-Zz9Zz9"_s;
    QVERIFY(writeBytes(folder + u'/' + othersLeftover, "partial"));
    const QStringList before = entries(folder);
    QVERIFY(writeBytes(folder + u"/.kestrum-calc-"_s + name + u"-Xy12Z9"_s, "partial"));

    const QByteArray newRecords = history(8192, '5');
    const QString newFace = u"WenQuanYi Zen Hei"_s;
    QVERIFY(save(saver, path, newRecords, newFace));

    QCOMPARE(readBytes(path), records ? newRecords : settingsFile(newFace));
    QCOMPARE(readBytes(otherPath), other);
    for (const QString &lookAlike : lookAlikes)
        QVERIFY2(readBytes(folder + u'/' + lookAlike) == lookAlike.toUtf8(), qPrintable(lookAlike));
    QCOMPARE(entries(folder), before);
}

QTEST_GUILESS_MAIN(TestSaveFaults)
#include "tst_savefaults.moc"
