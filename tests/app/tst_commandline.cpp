// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The arguments the program answers on standard output instead of starting, the ones it leaves
// alone, and the evaluation of expressions on the command line.

#include "commandline.h"

#include <QBuffer>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// What a request is, as one text a table can hold: "window", "answer: <first line>",
// "usage: <first line>", "evaluate <places or ->: <expressions joined by |>" or
// "notebook <places or ->[ csv]: <file>".
QString described(const commandline::Request &request)
{
    // The branches go through the alternatives one by one. The last one uses std::get, which
    // throws std::bad_variant_access if the request holds an alternative that no branch above
    // caught, so a new alternative needs its own branch here.
    if (std::holds_alternative<commandline::StartWindow>(request))
        return u"window"_s;
    // Only the first line is kept, which lets a row recognise the whole help by its usage line.
    // That the text ends with a line break is checked in parse().
    if (const auto *answer = std::get_if<commandline::Answer>(&request))
        return u"answer: "_s + answer->text.section(u'\n', 0, 0);
    if (const auto *error = std::get_if<commandline::UsageError>(&request))
        return u"usage: "_s + error->text.section(u'\n', 0, 0);
    // An unset number of places is shown as "-", so a row can tell "not given" from a given value:
    // "notebook 3 csv: -" has 3 places and reads standard input, "notebook -: a" leaves the places
    // open.
    if (const auto *notebook = std::get_if<commandline::NotebookRun>(&request)) {
        return u"notebook "_s + (notebook->places ? QString::number(*notebook->places) : u"-"_s) +
               (notebook->csv ? u" csv: "_s : u": "_s) + notebook->file;
    }
    const auto &evaluation = std::get<commandline::Evaluation>(request);
    // The expressions keep their order on the command line: -e 1 -e 2 with --places 3 becomes
    // "evaluate 3: 1|2".
    return u"evaluate "_s + (evaluation.places ? QString::number(*evaluation.places) : u"-"_s) +
           (evaluation.capitals ? u" capitals: "_s : u": "_s) + evaluation.expressions.join(u'|');
}

// Goes through parse() as a user's --help would. If the answer were of another kind, std::get
// would throw and the calling test would fail.
QString helpText()
{
    return std::get<commandline::Answer>(
               commandline::parse({u"kestrum-calc"_s, u"--help"_s}, u"9.8.7"_s))
        .text;
}

// The status starts at -1, which is neither of the values the tests expect (0 or 1), so a run
// whose buffers did not open cannot pass for a result.
struct Evaluated
{
    QByteArray output;
    QString messages;
    int status = -1;
};

// Stands in for the three standard streams with buffers in memory. The input is taken by value
// because QBuffer works on a modifiable byte array that has to outlive it.
Evaluated run(const commandline::Evaluation &evaluation, int places, QByteArray input)
{
    QBuffer in(&input);
    Evaluated evaluated;
    QByteArray errors;
    // The results are written straight into the returned structure, while the messages are
    // collected as bytes and decoded below.
    QBuffer output(&evaluated.output), messages(&errors);
    // The devices are handed to evaluate() already open, the input for reading and the other two
    // for writing.
    if (!in.open(QIODevice::ReadOnly) || !output.open(QIODevice::WriteOnly) ||
        !messages.open(QIODevice::WriteOnly))
        return evaluated;
    evaluated.status = commandline::evaluate(evaluation, places, in, output, messages);
    // Decoding as UTF-8 lets the rows state messages with Chinese names, "…" or U+FFFD as plain
    // text.
    evaluated.messages = QString::fromUtf8(errors);
    return evaluated;
}

} // namespace

// Tests the functions of commandline directly, within this process. Qt Test calls each slot that
// has a matching _data() slot once per row of its table, and the slot fetches the columns by name,
// so a column's name and type must agree in both. The three subjects are what parse() makes of the
// arguments, what withoutDisplay() refuses, and what evaluate() writes and returns.
class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's own name
        QTest::addColumn<QString>("request");

        const QString help = u"answer: Usage: kestrum-calc [--help | --version]"_s;
        // The number is the version that the test slot passes to commandline::parse(), so the two
        // have to change together.
        const QString version = u"answer: kestrum-calc 9.8.7"_s;
        QTest::newRow("no arguments") << QStringList() << u"window"_s;
        QTest::newRow("--help") << QStringList{u"--help"_s} << help;
        QTest::newRow("--version") << QStringList{u"--version"_s} << version;
        // The search for --version goes past a Qt option and its value.
        QTest::newRow("after other arguments")
            << QStringList{u"-platform"_s, u"xcb"_s, u"--version"_s} << version;
        QTest::newRow("the first of the two counts")
            << QStringList{u"--version"_s, u"--help"_s} << version;
        // Help wins over a mistake: "--places 0" alone would be refused, as the rows further down
        // show, yet with --help present the answer is the help.
        QTest::newRow("--help also beside -e")
            << QStringList{u"-e"_s, u"1"_s, u"--places"_s, u"0"_s, u"--help"_s} << help;
        // "xcb", "Fusion" and "my title" have no dash, but each follows an option that takes a
        // value, so none is refused as a stray word. "-reverse" takes no value and is followed by
        // another option.
        QTest::newRow("options and Qt's values start the window")
            << QStringList{u"-platform"_s, u"xcb"_s,    u"--style"_s,  u"Fusion"_s,
                           u"-reverse"_s,  u"-title"_s, u"my title"_s, u"--x"_s}
            << u"window"_s;
        // Options match exactly, including case and a trailing blank. As these words all begin
        // with a dash, they are left to Qt instead of being refused like the bare words in the
        // next rows; that holds even for "-1+1".
        QTest::newRow("near misses start the window")
            << QStringList{u"-h"_s,         u"-help"_s, u"--HELP"_s,  u"--help=1"_s,
                           u"--version "_s, u"-v"_s,    u"-E"_s,      u"--e"_s,
                           u"-e1"_s,        u"-1+1"_s,  u"--place"_s, u"-places"_s}
            << u"window"_s;
        QTest::newRow("an expression without -e")
            << QStringList{u"1+1"_s}
            << u"usage: kestrum-calc: '1+1' is not an option; to evaluate an expression, put -e "
               u"before it: kestrum-calc -e '1+1'"_s;
        // "xcb" is accepted as the value of -platform; "version" after it belongs to no option and
        // is the word the message names.
        QTest::newRow("a word after Qt's options")
            << QStringList{u"-platform"_s, u"xcb"_s, u"version"_s}
            << u"usage: kestrum-calc: 'version' is not an option; to evaluate an expression, put "
               u"-e before it: kestrum-calc -e 'version'"_s;

        QTest::newRow("-e") << QStringList{u"-e"_s, u"10/3"_s} << u"evaluate -: 10/3"_s;
        // The "-" keeps its place in the list, because evaluation reads standard input at exactly
        // that point, between 2 and 1.
        QTest::newRow("several -e in order, standard input among them")
            << QStringList{u"-e"_s, u"2"_s, u"-e"_s, u"-"_s, u"-e"_s, u"1"_s}
            << u"evaluate -: 2|-|1"_s;
        QTest::newRow("--places before or after")
            << QStringList{u"--places"_s, u"3"_s, u"-e"_s, u"1"_s, u"-e"_s, u"2"_s}
            << u"evaluate 3: 1|2"_s;
        QTest::newRow("--places=N")
            << QStringList{u"-e"_s, u"1"_s, u"--places=9"_s} << u"evaluate 9: 1"_s;
        // The two spellings of the option count as one: the later "--places 4" replaces the
        // earlier "--places=1".
        QTest::newRow("the last --places counts")
            << QStringList{u"--places=1"_s, u"-e"_s, u"1"_s, u"--places"_s, u"4"_s}
            << u"evaluate 4: 1"_s;
        // The word after -e is taken without looking at it. Here --help is therefore an expression
        // that will fail, not a request for help as in the row above where it stands on its own.
        QTest::newRow("the value after -e is always an expression")
            << QStringList{u"-e"_s, u"-5+3"_s, u"-e"_s, u"--help"_s, u"-e"_s, u"-e"_s}
            << u"evaluate -: -5+3|--help|-e"_s;
        QTest::newRow("--capitals anywhere")
            << QStringList{u"-e"_s, u"1"_s, u"--capitals"_s, u"--places"_s, u"2"_s}
            << u"evaluate 2 capitals: 1"_s;
        QTest::newRow("--capitals without -e")
            << QStringList{u"--capitals"_s}
            << u"usage: kestrum-calc: --capitals goes with -e EXPRESSION"_s;
        // An empty argument differs from a missing one: it is accepted here and fails only when
        // evaluated, while -e as the last argument is a usage error.
        QTest::newRow("an empty expression is still one")
            << QStringList{u"-e"_s, QString()} << u"evaluate -: "_s;

        QTest::newRow("-n") << QStringList{u"-n"_s, u"一月.txt"_s} << u"notebook -: 一月.txt"_s;
        // Options may come before -n, and "-" as the file stands for standard input.
        QTest::newRow("-n - with --csv and --places, in any order")
            << QStringList{u"--csv"_s, u"--places=3"_s, u"-n"_s, u"-"_s} << u"notebook 3 csv: -"_s;
        // Like -e, -n takes the next word whatever it looks like, so this is a file called "--csv"
        // and not the option.
        QTest::newRow("the value after -n is always a file")
            << QStringList{u"-n"_s, u"--csv"_s} << u"notebook -: --csv"_s;
        QTest::newRow("-n at the end")
            << QStringList{u"--csv"_s, u"-n"_s}
            << u"usage: kestrum-calc: -n needs a file, or - for standard input"_s;
        QTest::newRow("two notebooks") << QStringList{u"-n"_s, u"a"_s, u"-n"_s, u"b"_s}
                                       << u"usage: kestrum-calc: -n takes one notebook"_s;
        // Both options lack their partner here, and the message is the one about --csv.
        QTest::newRow("--csv without -n") << QStringList{u"--csv"_s, u"--places"_s, u"2"_s}
                                          << u"usage: kestrum-calc: --csv goes with -n FILE"_s;
        // The presence of -n decides which options are understood, not the order: -e comes first
        // and is still the argument reported.
        QTest::newRow("-e beside -n")
            << QStringList{u"-e"_s, u"1"_s, u"-n"_s, u"a"_s}
            << u"usage: kestrum-calc: unknown argument '-e' (with -n, only -n, --csv, --xlsx and "
               u"--places are understood)"_s;

        const QString missing = u"usage: kestrum-calc: -e needs an expression, or - for "
                                u"standard input"_s;
        // This is the text for an absent value. A value that is present but wrong gets another
        // one, which quotes it.
        const QString noPlaces = u"usage: kestrum-calc: --places needs a number from 1 to 9"_s;
        QTest::newRow("-e at the end") << QStringList{u"-e"_s, u"1"_s, u"-e"_s} << missing;
        QTest::newRow("--places at the end")
            << QStringList{u"-e"_s, u"1"_s, u"--places"_s} << noPlaces;
        QTest::newRow("--places without -e")
            << QStringList{u"--places"_s, u"3"_s}
            << u"usage: kestrum-calc: --places goes with -e EXPRESSION"_s;
        // With -e no window is opened, and Qt's options are refused instead of being passed over.
        QTest::newRow("other arguments beside -e")
            << QStringList{u"-platform"_s, u"xcb"_s, u"-e"_s, u"1"_s}
            << u"usage: kestrum-calc: unknown argument '-platform' (with -e, only -e, "
               u"--places and --capitals are understood)"_s;
        QTest::newRow("a second expression without its -e")
            << QStringList{u"-e"_s, u"1"_s, u"2"_s}
            << u"usage: kestrum-calc: unknown argument '2' (with -e, only -e, --places "
               u"and --capitals are understood)"_s;
        // Only a single ASCII digit from 1 to 9 is a number of places. A leading blank, a leading
        // zero and a full-width digit are refused although each could be read as 3, and the empty
        // value is quoted as ''.
        for (const QString &places : {u"0"_s, u"10"_s, u"-1"_s, u"3.5"_s, u" 3"_s, u"03"_s, u"３"_s,
                                      u"three"_s, QString()}) {
            QTest::addRow("--places '%s'", qPrintable(places))
                << QStringList{u"-e"_s, u"1"_s, u"--places"_s, places}
                << u"usage: kestrum-calc: --places takes a number from 1 to 9, not '"_s + places +
                       u'\'';
        }
        // With "=" the value counts as given but empty, so the message is that of a wrong value
        // and not the one for --places at the end.
        QTest::newRow("--places= empty")
            << QStringList{u"--places="_s, u"-e"_s, u"1"_s}
            << u"usage: kestrum-calc: --places takes a number from 1 to 9, not ''"_s;
    }

    void parse()
    {
        QFETCH(QStringList, arguments);
        // The rows leave out the program's name, but parse() expects it as the first argument.
        arguments.prepend(u"kestrum-calc"_s);
        const commandline::Request request = commandline::parse(arguments, u"9.8.7"_s);
        // Compares with the "request" column of the current row.
        QTEST(described(request), "request");
        if (const auto *answer = std::get_if<commandline::Answer>(&request))
            QVERIFY2(answer->text.endsWith(u'\n'), "the text ends with a line break");
        // The first line was compared above. What follows its line break must be exactly the hint,
        // with one line break at its end.
        if (const auto *error = std::get_if<commandline::UsageError>(&request)) {
            QCOMPARE(error->text.section(u'\n', 1),
                     u"Try 'kestrum-calc --help' for more information.\n"_s);
        }
    }

    // The window needs a display, or a platform Qt is told to use.
    void withoutDisplay_data()
    {
        QTest::addColumn<QStringList>("arguments"); // after the program's own name
        QTest::addColumn<bool>("hasDisplay");
        QTest::addColumn<bool>("refused");

        QTest::newRow("a display") << QStringList() << true << false;
        QTest::newRow("no display") << QStringList() << false << true;
        QTest::newRow("no display, other options") << QStringList{u"-reverse"_s} << false << true;
        // Naming a platform is enough to start without a display, and one or two dashes make no
        // difference.
        QTest::newRow("a platform named")
            << QStringList{u"-platform"_s, u"offscreen"_s} << false << false;
        QTest::newRow("a platform named with two dashes")
            << QStringList{u"--platform"_s, u"offscreen"_s} << false << false;
    }

    void withoutDisplay()
    {
        QFETCH(QStringList, arguments);
        QFETCH(bool, hasDisplay);
        QFETCH(bool, refused);
        arguments.prepend(u"kestrum-calc"_s);
        // An empty optional means that the window may be started; a value is the refusal to print.
        const std::optional<commandline::UsageError> error =
            commandline::withoutDisplay(arguments, hasDisplay);
        QCOMPARE(error.has_value(), refused);
        if (error) {
            // The whole text is compared here, since it is the same for every refused row.
            QCOMPARE(error->text,
                     u"kestrum-calc: no display to open the window on (DISPLAY and "
                     u"WAYLAND_DISPLAY are unset); to evaluate without one, use -e: kestrum-calc "
                     u"-e EXPRESSION\nTry 'kestrum-calc --help' for more information.\n"_s);
        }
    }

    // arguments[0] is the program, whatever it holds.
    void theProgramsOwnNameIsNoOption()
    {
        // If the first element were read as an option, these calls would give the help and an
        // evaluation. With it skipped, only "-x" remains, which is left to Qt.
        QCOMPARE(described(commandline::parse({u"--help"_s, u"-x"_s}, u"9.8.7"_s)), u"window"_s);
        QCOMPARE(described(commandline::parse({u"-e"_s, u"-x"_s}, u"9.8.7"_s)), u"window"_s);
        // Even a list without a program name has to be accepted and starts the window.
        QCOMPARE(described(commandline::parse({}, u"9.8.7"_s)), u"window"_s);
    }

    // What --help says, fact by fact.
    void help_data()
    {
        // Each row is a fragment that must occur in the help letter for letter, including line
        // breaks and indentation. Rewrapping the help text therefore means adapting the rows that
        // span a break.
        QTest::addColumn<QString>("words");

        QTest::newRow("usage with -e") << u"kestrum-calc [--places N] [--capitals] -e EXPRESSION "
                                          u"[-e EXPRESSION]...\n"_s;
        QTest::newRow("usage with standard input")
            << u"kestrum-calc [--places N] [--capitals] -e -\n"_s;
        QTest::newRow("capitals") << u"--capitals     with -e, print each result in Chinese "_s;
        QTest::newRow("commas inside min, max and round")
            << u"Inside min(...), max(...) and round(...) a comma separates the arguments"_s;
        QTest::newRow("no window") << u"With -e it opens no window and needs no display"_s;
        QTest::newRow("the lines of standard input")
            << u"-e -           evaluate each line of standard input (UTF-8, LF or CRLF"_s;
        QTest::newRow("places") << u"--places N     round to N decimal places, 1 to 9; by "
                                   u"default to the places\n                 the window uses"_s;
        QTest::newRow("the default places in the window")
            << u"places chosen under 设置 → 保留位数 (1 to 9; 1 on a first start)"_s;
        QTest::newRow("usage with a notebook")
            << u"kestrum-calc [--places N] [--csv | --xlsx OUT] -n FILE\n"_s;
        QTest::newRow("the workbook option")
            << u"  --xlsx OUT     with -n, write the same table as an Excel workbook OUT\n"_s;
        QTest::newRow("the notebook's options")
            << u"  -n FILE        evaluate the notebook FILE (UTF-8, or GB18030 as the window\n"
               u"                 saves its history); - for standard input\n"
               u"  --csv          with -n, print a table for a spreadsheet instead"_s;
        QTest::newRow("exit status")
            << u"The exit status is 0\nwhen all were evaluated, 1 when one was not or the "
               u"notebook could not be\nread, and 2 for a mistake in the options, also for an "
               u"expression given\nwithout -e."_s;
        QTest::newRow("the reason of a refusal")
            << u"An expression without a value is reported on standard error with the reason,\n"
               u"as in \"kestrum-calc: line 2: division by zero: 2/0\""_s;
        QTest::newRow("the rule: proven digits, bounded work")
            << u"A digit is printed only when it is proven"_s;
        // Here only the wording is checked. That the examples print these results is checked by
        // running them in tst_commandlinerun.cpp.
        QTest::newRow("an example") << u"  $ kestrum-calc -e 10/3 -e 100-20%\n  3.3\n  80\n"
                                       u"  $ kestrum-calc --places 3 -e 10/3\n  3.333\n"_s;
        QTest::newRow("both files, saved only when asked")
            << u"The history (计算记录.txt) is saved by 保存, or on exit when 退出自动保存记录\n"
               u"is ticked; the settings (配置.ini) by 保存设置"_s;
        QTest::newRow("an installed copy")
            << u"by an installed copy (/usr/bin from the Debian package, <prefix>/bin from\n"
               u"    cmake --install) in ~/.config/kestrum-calc/"_s;
        QTest::newRow("a portable copy") << u"by a portable copy, anywhere else, in its own "
                                            u"folder beside the program, or\n    in "
                                            u"~/.config/kestrum-calc/ when that folder is "
                                            u"read-only."_s;
    }

    void help()
    {
        QFETCH(QString, words);
        // On failure the whole help is printed, which shows how the passage reads now.
        QVERIFY2(helpText().contains(words), qPrintable(helpText()));
    }

    // 80 columns, where a Chinese character takes two.
    void helpFitsATerminal()
    {
        for (const QString &line : helpText().split(u'\n')) {
            qsizetype columns = 0;
            // Characters from U+2E80 on count as two columns, others, such as "→", as one. "设置 →
            // 保留位数" thus takes 4 + 3 + 8 = 15 columns.
            for (const QChar c : line)
                columns += c.unicode() >= 0x2E80 ? 2 : 1;
            QVERIFY2(columns <= 80, qPrintable(line));
        }
    }

    // The columns are the expressions, the bytes on standard input, the places, and the expected
    // results and messages. The exit status has no column, since evaluate() derives it from the
    // messages.
    void evaluate_data()
    {
        QTest::addColumn<QStringList>("expressions");
        QTest::addColumn<QByteArray>("input");
        QTest::addColumn<int>("places");
        QTest::addColumn<QByteArray>("output");
        QTest::addColumn<QString>("messages");

        // The single expression "-" makes the rows that use it read their lines from the input
        // column.
        const QStringList lines{u"-"_s};
        // Trailing zeros are not printed, so 2^10 gives 1024 and not 1024.0. The percentage is
        // taken of the number before it: 100-20% is 100 - 20 = 80.
        QTest::newRow("several in order") << QStringList{u"10/3"_s, u"2^10"_s, u"100-20%"_s}
                                          << QByteArray() << 1 << "3.3\n1024\n80\n"_ba << QString();
        // 0.0000000005 is exactly half a unit of the ninth place and goes up to 0.000000001. -2/3
        // goes away from zero to -0.666666667.
        QTest::newRow("9 places, half away from zero")
            << QStringList{u"10/3"_s, u"-2/3"_s, u"0.0000000005"_s} << QByteArray() << 9
            << "3.333333333\n-0.666666667\n0.000000001\n"_ba << QString();
        // --places refuses 0, but evaluate() must still handle it, because the places can also
        // come from the settings. 2.5 rounds away from zero to 3.
        QTest::newRow("0 places: whole numbers, as the window with a list index beyond it")
            << QStringList{u"10/3"_s, u"2.5"_s} << QByteArray() << 0 << "3\n3\n"_ba << QString();
        // A failure does not stop the expressions after it. The message counts from 1, so 1/0 is
        // expression 2.
        QTest::newRow("a failure in the middle")
            << QStringList{u"1+1"_s, u"1/0"_s, u"2*3"_s} << QByteArray() << 1 << "2\n6\n"_ba
            << u"kestrum-calc: expression 2 (-e): division by zero: 1/0\n"_s;
        QTest::newRow("an empty expression fails")
            << QStringList{QString()} << QByteArray() << 1 << QByteArray()
            << u"kestrum-calc: expression 1 (-e): nothing to evaluate\n"_s;
        // Expression 7 succeeds, its closing "=" and blanks being allowed, so it gives the only
        // output, 55, and the messages go from 6 to 8. Positions count from 1: in "2+*3" character
        // 3 is the "*", and in "((1)", four characters long, position 5 is just past the end.
        QTest::newRow("each reason in its words")
            << QStringList{u"2+*3"_s,    u"tan 90"_s, u"√-1"_s,      u"1e10000"_s,
                           u"房租*12"_s, u"ans+1"_s,  u"25+30 = "_s, u"((1)"_s}
            << QByteArray() << 2 << "55\n"_ba
            << u"kestrum-calc: expression 1 (-e): syntax error at character 3: 2+*3\n"
               u"kestrum-calc: expression 2 (-e): undefined at this angle: tan 90\n"
               u"kestrum-calc: expression 3 (-e): outside the function's domain: √-1\n"
               u"kestrum-calc: expression 4 (-e): too large (1e10000 or more): 1e10000\n"
               u"kestrum-calc: expression 5 (-e): unknown name '房租': 房租*12\n"
               u"kestrum-calc: expression 6 (-e): unknown name 'ans': ans+1\n"
               u"kestrum-calc: expression 8 (-e): syntax error at character 5: ((1)\n"_s;
        // A line break inside an expression becomes U+FFFD so that the message stays on one line.
        // Long expressions are cut to 60 characters plus "…": "1/0+" and 56 ones. In the third,
        // the emoji takes UTF-16 units 60 and 61, so the cut comes after 59 rather than splitting
        // the pair.
        QTest::newRow("a message on one line, a long expression cut")
            << QStringList{u"1\n+1"_s, u"1/0+"_s + u"1"_s.repeated(70),
                           u"1/0+"_s + u"1"_s.repeated(55) + u"😀1"_s}
            << QByteArray() << 1 << QByteArray()
            << u"kestrum-calc: expression 1 (-e): syntax error at character 2: 1\uFFFD+1\n"
               u"kestrum-calc: expression 2 (-e): division by zero: 1/0+"_s +
                   u"1"_s.repeated(56) +
                   u"…\n"
                   u"kestrum-calc: expression 3 (-e): syntax error at character 60: 1/0+"_s +
                   u"1"_s.repeated(55) + u"…\n"_s;

        QTest::newRow("lines ending in LF")
            << lines << "1+1\n10/3\n"_ba << 1 << "2\n3.3\n"_ba << QString();
        QTest::newRow("lines ending in CR LF")
            << lines << "1+1\r\n10/3\r\n"_ba << 1 << "2\n3.3\n"_ba << QString();
        QTest::newRow("the last line without a line end")
            << lines << "1+1\n10/3"_ba << 1 << "2\n3.3\n"_ba << QString();
        QTest::newRow("blank lines are skipped but counted")
            << lines << "\n1+1\n \t\n\r\n1/0\n2\n\n"_ba << 1 << "2\n2\n"_ba
            << u"kestrum-calc: line 5: division by zero: 1/0\n"_s;
        // Empty input is no failure, unlike an empty -e: no message, and status 0.
        QTest::newRow("no input at all") << lines << QByteArray() << 1 << QByteArray() << QString();
        // After the mark come a full-width 2 with ^10, and 6×7−2 with the signs × and −. The
        // literal is split because a hexadecimal escape would otherwise take in the digit that
        // follows it.
        QTest::newRow("UTF-8, with a byte order mark first")
            << lines
            << "\xEF\xBB\xBF\xEF\xBC\x92^10\n6\xC3\x97"
               "7\xE2\x88\x92"
               "2\n"_ba
            << 1 << "1024\n40\n"_ba << QString();
        // The invalid byte is decoded to U+FFFD, which is then a syntax error in its own line
        // only; the next line is evaluated.
        QTest::newRow("bytes that are no UTF-8")
            << lines << "1+\xFF\n2\n"_ba << 1 << "2\n"_ba
            << u"kestrum-calc: line 1: syntax error at character 3: 1+\uFFFD\n"_s;
        // The length of 11 bytes is given because the constructor would otherwise stop at the NUL:
        // 4 for the first line, 5 for the second, 2 for the third.
        QTest::newRow("a NUL byte in a line")
            << lines << QByteArray("1+1\n1\0+1\n2\n", 11) << 1 << "2\n2\n"_ba
            << u"kestrum-calc: line 2: syntax error at character 2: 1\uFFFD+1\n"_s;
        // Read as the boxes read them: grouped amounts, currency signs, 万 and 亿, 元 and 块, and
        // the functions of household formulas, whose commas separate arguments.
        QTest::newRow("amounts as the boxes read them")
            << QStringList{u"1,234.5+1"_s,        u"￥1000*3"_s,    u"¥1,000.5-0.5"_s,
                           u"3.5万*2"_s,          u"1.2亿/12"_s,    u"25元+30元"_s,
                           u"max(0,3000-5000)"_s, u"min(1，234)"_s, u"round(2.675,2)"_s,
                           u"1,23+1"_s,           u"￥1,234+*2"_s}
            << QByteArray() << 2 << "1235.5\n3000\n1000\n70000\n10000000\n55\n0\n1\n2.68\n"_ba
            << u"kestrum-calc: expression 10 (-e): syntax error: 1,23+1\n"
               u"kestrum-calc: expression 11 (-e): syntax error: ￥1,234+*2\n"_s;
        // The two places of round() survive only when the call is the whole expression: alone it
        // prints 2.68, but with +0 the result is rounded to the one place asked for, 2.7.
        QTest::newRow("an explicit rounding keeps its places at one place")
            << QStringList{u"3.5万*2"_s, u"25元+30元"_s, u"max(0,3000-5000)"_s, u"round(2.675,2)"_s,
                           u"round(2.675,2)+0"_s}
            << QByteArray() << 1 << "70000\n55\n0\n2.68\n2.7\n"_ba << QString();
        // ans passes between -e and the input lines: 4, then 4*2.5 = 10. The failing 1/0 leaves it
        // at 10, so ANS+1, in capitals, gives 11, which the last -e prints again.
        QTest::newRow("ans is the last result before")
            << QStringList{u"4"_s, u"-"_s, u"ans"_s} << "ans*2.5\n1/0\nANS+1\n"_ba << 1
            << "4\n10\n11\n11\n"_ba << u"kestrum-calc: line 2: division by zero: 1/0\n"_s;
        // The first "-" reads the input to its end, so the second finds nothing and adds neither a
        // result nor a message.
        QTest::newRow("-e and standard input in order")
            << QStringList{u"1"_s, u"-"_s, u"4"_s, u"-"_s} << "2\n3\n"_ba << 1 << "1\n2\n3\n4\n"_ba
            << QString();

        // 1+1+…+1 with 16,384 ones is 32,767 characters long, the longest line the boxes take.
        const QByteArray longest = "1" + QByteArray("+1").repeated(16383);
        // The same sum in full-width characters, three bytes each: 32,767 characters but 98,301
        // bytes. It shows that the limit counts characters and not bytes.
        const QByteArray fullWidthLongest =
            "\xEF\xBC\x91" + QByteArray("\xEF\xBC\x8B\xEF\xBC\x91").repeated(16383);
        const QString tooLong = u"kestrum-calc: line 2: longer than 32767 characters, not "
                                u"evaluated\n"_s;
        // Neither the LF nor the CR LF counts towards the length.
        QTest::newRow("the longest line") << lines << longest + "\n" + longest + "\r\n"
                                          << 1 << "16384\n16384\n"_ba << QString();
        // The added 0 turns the last 1 into 10, so the sum is still valid and only its length of
        // 32,768 characters is the reason for refusing it. The line after it is evaluated again.
        QTest::newRow("one character more") << lines << "2+2\n" + longest + "0\n5\n"
                                            << 1 << "4\n5\n"_ba << tooLong;
        QTest::newRow("the longest line in full-width characters")
            << lines << "2+2\n" + fullWidthLongest << 1 << "4\n16384\n"_ba << QString();
        // A byte order mark does not count towards the length, and one at the start of a later
        // line is skipped as well.
        QTest::newRow("the longest line after a byte order mark")
            << lines << "\xEF\xBB\xBF" + fullWidthLongest + "\n\xEF\xBB\xBF" + longest << 1
            << "16384\n16384\n"_ba << QString();
        QTest::newRow("one full-width character more")
            << lines << "2+2\n" + fullWidthLongest + "\xEF\xBC\x90\n5\n"
            << 1 << "4\n5\n"_ba << tooLong;
        // 8 << 20 is 8,388,608 digits. They give one message, and reading resumes at the following
        // line, although that one has no line end.
        QTest::newRow("a line of megabytes")
            << lines << "2+2\n" + QByteArray(8 << 20, '1') + "\n5" << 1 << "4\n5\n"_ba << tooLong;
        // The limit holds for -e too. The message leaves out the expression itself.
        QTest::newRow("an expression too long")
            << QStringList{QString::fromLatin1(longest + "0")} << QByteArray() << 1 << QByteArray()
            << u"kestrum-calc: expression 1 (-e): longer than 32767 characters, not evaluated\n"_s;
    }

    void evaluate()
    {
        QFETCH(QStringList, expressions);
        QFETCH(QByteArray, input);
        QFETCH(int, places);
        QFETCH(QString, messages);

        // The second member, the places of the request, stays empty; the places of the row are
        // passed as the separate argument.
        const Evaluated evaluated = run({expressions, {}}, places, input);
        QTEST(evaluated.output, "output");
        QCOMPARE(evaluated.messages, messages);
        // One message is enough for status 1, even when other expressions gave results.
        QCOMPARE(evaluated.status, messages.isEmpty() ? 0 : 1);
    }

    // --capitals: each result as printed without it, in capitals as the People's Bank rules
    // write an amount on a bill.
    void capitals_data()
    {
        QTest::addColumn<QStringList>("expressions");
        QTest::addColumn<int>("places");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("messages");

        // An amount ending in yuan closes with 整, while one with jiao or fen does not. 零 fills a
        // gap between digits, as between yuan and fen in 16,409.02, and -0.5 leaves out the yuan
        // altogether.
        QTest::newRow("yuan, jiao and fen")
            << QStringList{u"1409.5"_s, u"16,409.02"_s, u"50+50"_s, u"-0.5"_s} << 2
            << u"壹仟肆佰零玖元伍角\n壹万陆仟肆佰零玖元零贰分\n壹佰元整\n负伍角\n"_s << QString();
        // The capitals come from the rounded result: 0.3 is 叁角, whereas the unrounded third would
        // also have 3 fen.
        QTest::newRow("the result as printed: 1 place drops the fen")
            << QStringList{u"1/3"_s} << 1 << u"叁角\n"_s << QString();
        // 1e16 is just one fen above the largest amount that can be written. It fails like any
        // other expression, and the 2 after it is still printed.
        QTest::newRow("beyond what capitals write")
            << QStringList{u"1e16"_s, u"2"_s} << 2 << u"贰元整\n"_s
            << u"kestrum-calc: expression 1 (-e): too large for capitals (at most "
               u"9,999,999,999,999,999.99): 1e16\n"_s;
    }

    void capitals()
    {
        QFETCH(QStringList, expressions);
        QFETCH(int, places);
        QFETCH(QString, messages);
        // The third member turns the capitals on; the input stays empty, as no row reads it.
        const Evaluated evaluated = run({expressions, {}, true}, places, {});
        QTEST(QString::fromUtf8(evaluated.output), "output");
        QCOMPARE(evaluated.messages, messages);
        QCOMPARE(evaluated.status, messages.isEmpty() ? 0 : 1);
    }
};

// Creates only a QCoreApplication, so these tests need no display. The generated file is included
// below because the class with Q_OBJECT is declared in this source file.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
