// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The built program evaluating on the command line, as a user runs it: no display, results on
// standard output, messages on standard error, its exit status, the places taken from the
// settings file where the window would read it, and not a file written.

#include "testfiles.h"

#include <QDirIterator>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// "[保留位数]\r\n保留位数=" in GB18030, followed by the list index of the places.
QByteArray placesItem(const QByteArray &index)
{
    // The index counts from zero, so "2" means 3 places and "4" means 5, as the results in the
    // rows below show.
    return "[\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD]\r\n\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD="_ba + index +
           "\r\n";
}

// The words of a command as a shell splits them: at blanks, a single-quoted word whole.
QStringList shellWords(const QString &command)
{
    QStringList words;
    QString word;
    bool quoted = false;
    // Needed beside the word itself, because a quoted empty word '' is a word while a run of
    // blanks is none, and in both cases the text is empty.
    bool inWord = false;
    for (const QChar c : command) {
        // The quotes switch the mode and are not part of the word: -e 'a b' gives the two words
        // "-e" and "a b".
        if (c == u'\'') {
            quoted = !quoted;
            inWord = true;
        } else if (c == u' ' && !quoted) {
            if (inWord)
                words.append(word);
            word.clear();
            inWord = false;
        } else {
            word.append(c);
            inWord = true;
        }
    }
    // The last word has no blank after it to end it.
    if (inWord)
        words.append(word);
    return words;
}

// Keeps its status of -1 when the program could not be started, crashed or took too long. No row
// expects that value, so such a run fails the test.
struct Outcome
{
    int status = -1;
    QByteArray output;
    QByteArray errors;
};

} // namespace

// Runs copies of the built program in a temporary folder tree that also serves as the user's home.
// initTestCase() lays out a portable and an installed copy, and the tests start them through
// run(). Settings, workbooks and example files are created by the test that needs them and removed
// again when it ends, so that the rows do not affect each other.
class TestCommandLineRun : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString m_portable;  // a portable copy: the program alone in a folder
    QString m_installed; // an installed copy: bin/ with the menu entry beside it
    // Both HOME and the working directory of the program, so that a file it might write to either
    // place lies within the temporary tree.
    QString m_home;
    QString m_userFolder; // the installed copy's folder for its files

    // Lists folders as well as files, since a settings folder created by the program would also be
    // a trace. The paths are sorted because the iterator promises no order and two lists are
    // compared.
    QStringList everyFile() const
    {
        QStringList files;
        // Hidden entries have to be included, or anything below .config would go unnoticed.
        QDirIterator it(m_root.path(), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            files.append(it.next());
        files.sort();
        return files;
    }

    // Starts the program, gives it the whole input and waits for its end. A default Outcome is
    // returned on any failure to do so.
    Outcome run(const QString &program, const QStringList &arguments, const QByteArray &input)
    {
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // Without these variables the program finds no display and no preset platform, and its
        // settings folder follows from HOME instead of from the configuration of the user running
        // the tests.
        for (const QString &name :
             {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s, u"QT_QPA_PLATFORM"_s, u"XDG_CONFIG_HOME"_s})
            environment.remove(name);
        environment.insert(u"HOME"_s, m_home);
        process.setProcessEnvironment(environment);
        process.setWorkingDirectory(m_home);
        process.start(program, arguments);
        if (!process.waitForStarted())
            return {};
        process.write(input);
        // Signals the end of the input. Without it, a program reading standard input would wait
        // for more until the time below runs out.
        process.closeWriteChannel();
        // A minute leaves room for the inputs of several megabytes. If the time runs out, the
        // program is killed when the QProcess is destroyed.
        if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
            return {};
        return {process.exitCode(), process.readAllStandardOutput(),
                process.readAllStandardError()};
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        const QString root = m_root.path();
        m_home = root + u"/home"_s;
        m_userFolder = m_home + u"/.config/kestrum-calc"_s;
        m_portable = root + u"/portable/kestrum-calc"_s;
        m_installed = root + u"/prefix/bin/kestrum-calc"_s;
        QVERIFY(QDir().mkpath(m_home));
        QVERIFY(QDir().mkpath(root + u"/portable"_s));
        QVERIFY(QDir().mkpath(root + u"/prefix/bin"_s));
        QVERIFY(QDir().mkpath(root + u"/prefix/share/applications"_s));
        // The menu entry in share/applications is found only beside the installed copy. Together
        // with the bin folder it sets this copy apart from the portable one.
        QVERIFY(testfiles::writeBytes(
            root + u"/prefix/share/applications/org.kestrum.calculator.desktop"_s,
            "[Desktop Entry]\n"));
        // Both copies are the same binary, so a difference in their behaviour can come only from
        // where they lie.
        QVERIFY(QFile::copy(QStringLiteral(CALC_BINARY), m_portable));
        QVERIFY(QFile::copy(QStringLiteral(CALC_BINARY), m_installed));
    }

    // A row states which copy runs, the settings files present before the start, the arguments and
    // input, and then the exact bytes on both outputs and the exit status.
    void evaluate_data()
    {
        QTest::addColumn<bool>("installed");
        QTest::addColumn<QByteArray>("besideProgram"); // 配置.ini there; none when null
        QTest::addColumn<QByteArray>("inUserFolder");  // the same in ~/.config/kestrum-calc
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QByteArray>("errors");
        QTest::addColumn<int>("status");

        // Null, not merely empty: evaluate() writes a settings file for every value that is not
        // null, so an empty text here would create an empty file.
        const QByteArray none;
        const QStringList twoExpressions{u"-e"_s, u"10/3"_s, u"-e"_s, u"2^10"_s};
        QTest::newRow("first start: 1 place")
            << false << none << none << twoExpressions << QByteArray() << "3.3\n1024\n"_ba
            << QByteArray() << 0;
        QTest::newRow("--places 3")
            << false << none << none << QStringList{u"--places"_s, u"3"_s} + twoExpressions
            << QByteArray() << "3.333\n1024\n"_ba << QByteArray() << 0;
        // Index 2 stands for 3 places, hence 3.333.
        QTest::newRow("the window's places beside a portable copy")
            << false << placesItem("2") << none << twoExpressions << QByteArray()
            << "3.333\n1024\n"_ba << QByteArray() << 0;
        QTest::newRow("--places over the window's places")
            << false << placesItem("2") << none << QStringList{u"--places=1"_s} + twoExpressions
            << QByteArray() << "3.3\n1024\n"_ba << QByteArray() << 0;
        // An index outside the list leads to 0 places, which --places itself would refuse: 10/3 is
        // printed as 3.
        QTest::newRow("an index beyond the list: whole numbers, as in the window")
            << false << placesItem("20") << none << twoExpressions << QByteArray() << "3\n1024\n"_ba
            << QByteArray() << 0;
        // The index 4 would give 3.33333. The 3.3 of a first start shows that the file was not
        // read.
        QTest::newRow("a portable copy does not read the user folder")
            << false << none << placesItem("4") << twoExpressions << QByteArray()
            << "3.3\n1024\n"_ba << QByteArray() << 0;
        // With both files present, the one in the user folder decides: five places from index 4,
        // not three from the index 2 beside the program.
        QTest::newRow("the window's places for an installed copy")
            << true << placesItem("2") << placesItem("4") << twoExpressions << QByteArray()
            << "3.33333\n1024\n"_ba << QByteArray() << 0;
        QTest::newRow("an installed copy reads beside itself until its user folder has a file")
            << true << placesItem("2") << none << twoExpressions << QByteArray()
            << "3.333\n1024\n"_ba << QByteArray() << 0;
        QTest::newRow("an installed copy on a first start")
            << true << none << none << twoExpressions << QByteArray() << "3.3\n1024\n"_ba
            << QByteArray() << 0;

        QTest::newRow("standard input with a failing line in the middle")
            << false << none << none << QStringList{u"-e"_s, u"-"_s} << "1+1\r\n1/0\r\n10/3\r\n"_ba
            << "2\n3.3\n"_ba
            << "kestrum-calc: line 2: division by zero: 1/0\n"_ba << 1;
        QTest::newRow("standard input: NUL bytes and a line of megabytes")
            << false << none << none << QStringList{u"-e"_s, u"-"_s}
            << QByteArray("1\0+1\n", 5) + QByteArray(3 << 20, '\0') + "\n2^10"_ba
            << "1024\n"_ba
            << "kestrum-calc: line 1: syntax error at character 2: 1\xEF\xBF\xBD+1\n"
               "kestrum-calc: line 2: longer than 32767 characters, not "
               "evaluated\n"_ba
            << 1;
        // The number in the message counts the -e options, and the "-" after the failing one still
        // reads its line.
        QTest::newRow("a failing -e among others")
            << false << none << none
            << QStringList{u"-e"_s, u"2*3"_s, u"-e"_s, u"tan(90)"_s, u"-e"_s, u"-"_s} << "7\n"_ba
            << "6\n7\n"_ba
            << "kestrum-calc: expression 2 (-e): undefined at this angle: tan(90)\n"_ba << 1;
        // A notebook: every line with a result, or a closing "=", evaluated again from the top,
        // so that a changed amount reaches the names, ans and totals below it.
        QTest::newRow("a notebook from standard input, the window's places")
            << false << placesItem("2") << none << QStringList{u"-n"_s, u"-"_s}
            << "房租：2,600=2,500\r\n水电：230=215.5\r\n小计=2,715.5\r\n\r\n"
               "全年：房租*12=\r\nRENT：1/3=\r\nrent*3=\r\nans+1=\r\n备注 没有结果\r\n"_ba
            << "房租：2,600=2600\n水电：230=230\n小计=2830\n\n全年：房租*12=31200\n"
               "RENT：1/3=0.333\nrent*3=0.999\nans+1=1.999\n备注 没有结果\n"_ba
            << QByteArray() << 0;
        // The input is GB18030, the output UTF-8. A line that fails is printed without its "=",
        // and the message quotes it in full.
        QTest::newRow("a notebook in GB18030 with an unknown name")
            << false << none << none << QStringList{u"-n"_s, u"-"_s}
            << "\xB7\xBF\xD7\xE2\xA3\xBA"
               "3000=\r\n\xB7\xBF\xD7\xE2*2=\r\n\xCB\xAE\xB7\xD1*2=\r\n1+1=\r\n"_ba
            << "房租：3000=3000\n房租*2=6000\n水费*2\n1+1=2\n"_ba
            << "kestrum-calc: line 3: unknown name '水费': 水费*2=\n"_ba << 1;
        // Positions count from the start of the line, label included: in "午饭：2+*3" the "*" is
        // character 6. The failing second line also loses its old result 5.
        QTest::newRow("a notebook's syntax errors: where in the line, the misplaced comma too")
            << false << none << none << QStringList{u"-n"_s, u"-"_s} << "午饭：2+*3=\n1,23+1=5\n"_ba
            << "午饭：2+*3\n1,23+1\n"_ba
            << "kestrum-calc: line 1: syntax error at character 6: 午饭：2+*3=\n"
               "kestrum-calc: line 2: syntax error at character 2: 1,23+1=5\n"_ba
            << 1;
        // The table starts with a byte order mark and ends its lines in CR LF. A line that is only
        // text goes into the middle column, quoted because of its comma, with its own quotes
        // doubled.
        QTest::newRow("a notebook as CSV")
            << false << none << none << QStringList{u"--csv"_s, u"-n"_s, u"-"_s}
            << "午饭：25+30=\n说明, \"见单据\"\n"_ba
            << "\xEF\xBB\xBF标签,算式,结果\r\n午饭,25+30,55\r\n,\"说明, \"\"见单据\"\"\",\r\n"_ba
            << QByteArray() << 0;
        // Mistakes in the options end with status 2 and print nothing on standard output, unlike a
        // failed evaluation, which ends with 1.
        QTest::newRow("--csv without -n")
            << false << none << none << QStringList{u"--csv"_s} << QByteArray() << QByteArray()
            << "kestrum-calc: --csv goes with -n FILE\n"
               "Try 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        QTest::newRow("-n with -e")
            << false << none << none << QStringList{u"-n"_s, u"-"_s, u"-e"_s, u"1"_s}
            << QByteArray() << QByteArray()
            << "kestrum-calc: unknown argument '-e' (with -n, only -n, --csv, --xlsx and --places "
               "are understood)\nTry 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        QTest::newRow("--xlsx without -n")
            << false << none << none << QStringList{u"--xlsx"_s, u"a.xlsx"_s} << QByteArray()
            << QByteArray()
            << "kestrum-calc: --xlsx goes with -n FILE\n"
               "Try 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        QTest::newRow("--xlsx without a file")
            << false << none << none << QStringList{u"-n"_s, u"-"_s, u"--xlsx"_s} << QByteArray()
            << QByteArray()
            << "kestrum-calc: --xlsx needs the name of the workbook to write\n"
               "Try 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        // Both options are valid with -n on their own; only the combination is refused.
        QTest::newRow("--csv with --xlsx")
            << false << none << none
            << QStringList{u"-n"_s, u"-"_s, u"--csv"_s, u"--xlsx"_s, u"a.xlsx"_s} << QByteArray()
            << QByteArray()
            << "kestrum-calc: --csv prints a table and --xlsx writes one: give one of them\n"
               "Try 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        QTest::newRow("a bad --places")
            << false << none << none << QStringList{u"-e"_s, u"1"_s, u"--places"_s, u"10"_s}
            << QByteArray() << QByteArray()
            << "kestrum-calc: --places takes a number from 1 to 9, not '10'\n"
               "Try 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        QTest::newRow("an expression without -e, no display")
            << false << none << none << QStringList{u"1+1"_s} << QByteArray() << QByteArray()
            << "kestrum-calc: '1+1' is not an option; to evaluate an expression, put -e before "
               "it: kestrum-calc -e '1+1'\nTry 'kestrum-calc --help' for more information.\n"_ba
            << 2;
        // run() has removed the display variables, so starting without arguments is refused
        // instead of opening a window.
        QTest::newRow("no display for the window")
            << false << none << none << QStringList() << QByteArray() << QByteArray()
            << "kestrum-calc: no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
               "unset); to evaluate without one, use -e: kestrum-calc -e EXPRESSION\nTry "
               "'kestrum-calc --help' for more information.\n"_ba
            << 2;
        QTest::newRow("an unknown argument with -e")
            << false << none << none << QStringList{u"-e"_s, u"1"_s, u"-x"_s} << QByteArray()
            << QByteArray()
            << "kestrum-calc: unknown argument '-x' (with -e, only -e, --places and "
               "--capitals are understood)\nTry 'kestrum-calc --help' for more information.\n"_ba
            << 2;
    }

    void evaluate()
    {
        QFETCH(bool, installed);
        QFETCH(QByteArray, besideProgram);
        QFETCH(QByteArray, inUserFolder);
        QFETCH(QStringList, arguments);
        QFETCH(QByteArray, input);

        const QString program = installed ? m_installed : m_portable;
        const QString beside = QFileInfo(program).path() + u'/' + testfiles::settingsName;
        const QString inUser = m_userFolder + u'/' + testfiles::settingsName;
        // QVERIFY and QCOMPARE leave the function when they fail, so the settings are removed by a
        // guard. Otherwise a failed row would pass its files on to the next.
        const auto cleanUp = qScopeGuard([&] {
            QFile::remove(beside);
            QDir(m_home + u"/.config"_s).removeRecursively();
        });
        if (!besideProgram.isNull())
            QVERIFY(testfiles::writeBytes(beside, besideProgram));
        if (!inUserFolder.isNull()) {
            QVERIFY(QDir().mkpath(m_userFolder));
            QVERIFY(testfiles::writeBytes(inUser, inUserFolder));
        }
        // Taken after the settings are written and before the program starts, so that any
        // difference afterwards is the program's doing.
        const QStringList before = everyFile();

        const Outcome outcome = run(program, arguments, input);
        QTEST(outcome.output, "output");
        QTEST(outcome.errors, "errors");
        QTEST(outcome.status, "status");
        // The paths show files added or removed; a changed content would not show, so the settings
        // are also compared byte for byte below.
        QCOMPARE(everyFile(), before);
        if (!besideProgram.isNull())
            QCOMPARE(testfiles::readBytes(beside), besideProgram);
        if (!inUserFolder.isNull())
            QCOMPARE(testfiles::readBytes(inUser), inUserFolder);
    }

    // -n with --xlsx: the workbook that a spreadsheet reads, every line with its result a number
    // and every Chinese text as it was; nothing printed.
    void xlsxWorkbook()
    {
        // The Chinese file name also checks that the argument reaches the file system unharmed.
        const QString book = m_home + u"/账目.xlsx"_s;
        const auto cleanUp = qScopeGuard([&] { QFile::remove(book); });
        const QByteArray notebook =
            "房租：2,500=2,400\n午饭：25+30=\n\n备注：见发票\n1/3=\n"
            "-7.5*2=\n123456789012.345=\n2^60=\nTaxi: 18 = 见 \"单据\"\n"_ba;
        const Outcome outcome =
            run(m_portable, {u"--places"_s, u"3"_s, u"-n"_s, u"-"_s, u"--xlsx"_s, book}, notebook);
        // The messages are compared first, as they tell the most when the run has failed.
        QCOMPARE(outcome.errors, QByteArray());
        QCOMPARE(outcome.output, QByteArray());
        QCOMPARE(outcome.status, 0);
        // Without a reader the test is skipped only at this point, after the outputs and the
        // status have been checked.
        const std::optional<QStringList> rows = testfiles::xlsxRows(book);
        if (!rows)
            QSKIP("python3-openpyxl, the independent .xlsx reader, is not installed");
        // Cells are separated by tabs and marked "s:" for text or "n:" for a number, an empty cell
        // having neither. The old result 2,400 becomes the number 2500, while the text after "="
        // in the last line is kept as text.
        const QStringList expected = {
            u"s:标签\ts:算式\ts:结果"_s,
            u"s:房租\ts:2,500\tn:2500"_s,
            u"s:午饭\ts:25+30\tn:55"_s,
            u"\t\t"_s,
            u"s:备注\ts:见发票\t"_s,
            u"\ts:1/3\tn:0.333"_s,
            u"\ts:-7.5*2\tn:-15"_s,
            u"\ts:123456789012.345\tn:123456789012.345"_s,
            // more digits than a spreadsheet's number keeps: text, every digit
            u"\ts:2^60\ts:1152921504606846976"_s,
            u"s:Taxi\ts:18\ts:见 \"单据\""_s,
        };
        QCOMPARE(*rows, expected);
    }

    // Every example of --help, run as it stands, prints what the help says it prints.
    void helpExamples()
    {
        const Outcome help = run(m_portable, {u"--help"_s}, {});
        QCOMPARE(help.status, 0);
        const QStringList lines = QString::fromUtf8(help.output).split(u'\n');
        const QString prompt = u"  $ kestrum-calc "_s;
        const QString showFile = u"  $ cat "_s;
        int examples = 0;
        QStringList written;
        // The guard refers to the list itself, so files added to it later in the loop are removed
        // as well.
        const auto cleanUp = qScopeGuard([&] {
            for (const QString &file : written)
                QFile::remove(file);
        });
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // A file the help shows with cat is there for the examples after it.
            if (lines[i].startsWith(showFile)) {
                // The content is made of the indented lines up to the next command, each without
                // its two blanks of indentation.
                QByteArray content;
                for (qsizetype j = i + 1; j < lines.size() && lines[j].startsWith(u"  "_s) &&
                                          !lines[j].startsWith(u"  $ "_s);
                     ++j)
                    content += lines[j].mid(2).toUtf8() + '\n';
                // The file goes into the home folder because run() starts the program there, which
                // lets the example name it without a path.
                written.append(m_home + u'/' + lines[i].mid(showFile.size()));
                QVERIFY(testfiles::writeBytes(written.last(), content));
                continue;
            }
            if (!lines[i].startsWith(prompt))
                continue;
            // The expected output is the indented text under the command: after "-e 10/3 -e
            // 100-20%" the lines "  3.3" and "  80" become "3.3\n80\n".
            QByteArray expected;
            for (qsizetype j = i + 1;
                 j < lines.size() && lines[j].startsWith(u"  "_s) && !lines[j].startsWith(prompt);
                 ++j)
                expected += lines[j].mid(2).toUtf8() + '\n';
            // The command is split as a shell would do it, so that quoted expressions arrive as
            // one argument without their quotes.
            const Outcome outcome =
                run(m_portable, shellWords(lines[i].mid(prompt.size())), QByteArray());
            QCOMPARE(outcome.output, expected);
            QCOMPARE(outcome.status, 0);
            ++examples;
        }
        // Guards against a loop that recognised no example and so compared nothing. Adding an
        // example to the help, or a file shown with cat, means changing these counts.
        QCOMPARE(examples, 4);
        QCOMPARE(written.size(), 1);
    }
};

QTEST_GUILESS_MAIN(TestCommandLineRun)
#include "tst_commandlinerun.moc"
