// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include "amounts.h"
#include "capitalamount.h"
#include "evaluator.h"
#include "filecodec.h"
#include "linelength.h"
#include "notebook.h"
#include "settings.h"
#include "xlsxtable.h"

#include <QFile>
#include <QIODevice>
#include <QStringDecoder>

#include <variant>

using namespace Qt::StringLiterals;

namespace commandline {

namespace {

const QString expressionOption = u"-e"_s;
const QString placesOption = u"--places"_s;
const QString standardInput = u"-"_s;
const QString notebookOption = u"-n"_s;
const QString csvOption = u"--csv"_s;
const QString capitalsOption = u"--capitals"_s;
const QString xlsxOption = u"--xlsx"_s;

QString helpText()
{
    return u"Usage: kestrum-calc [--help | --version]\n"
           "       kestrum-calc [--places N] [--capitals] -e EXPRESSION [-e EXPRESSION]...\n"
           "       kestrum-calc [--places N] [--capitals] -e -\n"
           "       kestrum-calc [--places N] [--csv | --xlsx OUT] -n FILE\n"
           "\n"
           "Kestrum计算器, a desktop calculator with a Chinese interface. Type an\n"
           "expression such as 10/3 and press Enter: the result, rounded to the decimal\n"
           "places chosen under 设置 → 保留位数 (1 to 9; 1 on a first start), is shown\n"
           "and the whole line is added to the history box below.\n"
           "\n"
           "保存 writes the history box into 计算记录.txt. Lines it holds that are not saved\n"
           "when the window closes go into 计算记录-未保存-<date>-<time>-<process>.txt\n"
           "beside it, and the next start shows them again (Ctrl+Z there gives back what\n"
           "计算记录.txt holds); a save removes that file.\n"
           "\n"
           "With -e it opens no window and needs no display: it prints the result of each\n"
           "expression on a line of its own and exits.\n"
           "\n"
           "With -n it reads a notebook, lines as the history box holds them, and prints\n"
           "it with every line that has a result (after \"=\"), or asks for one with a\n"
           "closing \"=\", evaluated again from top to bottom, as 全部重算 in the history\n"
           "box's menu does; a line of text (a heading, a note) and a value typed after\n"
           "\"=\" (\"税：=10\") stay as they are. A label (\"房租：\") names its line's\n"
           "result for the lines below; ans is the nearest result above; a line reading\n"
           "合计, 小计, 总计, sum or total adds up the results above it, back to an\n"
           "empty line or a total; 平均, average or avg gives their mean, and 计数 or\n"
           "count their number.\n"
           "\n"
           "  -e EXPRESSION  evaluate EXPRESSION; may be given several times\n"
           "  -e -           evaluate each line of standard input (UTF-8, LF or CRLF line\n"
           "                 ends; blank lines are skipped)\n"
           "  --capitals     with -e, print each result in Chinese capitals, as\n"
           "                 复制大写金额 writes them (1409.5: 壹仟肆佰零玖元伍角): the\n"
           "                 result as printed without it, rounded to fen\n"
           "  --places N     round to N decimal places, 1 to 9; by default to the places\n"
           "                 the window uses, as its settings file holds them. A line\n"
           "                 whose last step is round(x,n) keeps its n places\n"
           "  -n FILE        evaluate the notebook FILE (UTF-8, or GB18030 as the window\n"
           "                 saves its history); - for standard input\n"
           "  --csv          with -n, print a table for a spreadsheet instead: columns\n"
           "                 标签,算式,结果, UTF-8 with a byte-order mark, CRLF line ends\n"
           "  --xlsx OUT     with -n, write the same table as an Excel workbook OUT\n"
           "                 (.xlsx, results as numbers) instead of printing anything\n"
           "  --help         print this help and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "In an expression, ans is the result of the last one evaluated before it.\n"
           "An expression without a value is reported on standard error with the reason,\n"
           "as in \"kestrum-calc: line 2: division by zero: 2/0\", and the others go on;\n"
           "a notebook's line without a value loses its result.\n"
           "A digit is printed only when it is proven: a value that the highest precision\n"
           "cannot settle is refused as \"cannot be decided\", and a line that needs more\n"
           "work than one line may take as \"too costly to decide\", the same on every\n"
           "machine. One = at the end of an expression is left out. The exit status is 0\n"
           "when all were evaluated, 1 when one was not or the notebook could not be\n"
           "read, and 2 for a mistake in the options, also for an expression given\n"
           "without -e. No file is written but the workbook of --xlsx. Examples, on a\n"
           "first start:\n"
           "\n"
           "  $ kestrum-calc -e 10/3 -e 100-20%\n"
           "  3.3\n"
           "  80\n"
           "  $ kestrum-calc --places 3 -e 10/3\n"
           "  3.333\n"
           "  $ kestrum-calc -e '3.5万*2' -e 'round(2.675,2)' -e '1,234.5+1'\n"
           "  70000\n"
           "  2.68\n"
           "  1235.5\n"
           "\n"
           "Expressions are read as the boxes read them: 1,234.5 and ￥1000 are amounts,\n"
           "3.5万 is 35000 and 1.2亿 120000000, 元 or 块 after an amount changes nothing.\n"
           "Inside min(...), max(...) and round(...) a comma separates the arguments:\n"
           "write an amount there without grouping commas (max(1,234) is 234).\n"
           "\n"
           "A month's account, the rent changed to 2600 since its results were written:\n"
           "\n"
           "  $ cat 一月.txt\n"
           "  房租：2600=2500\n"
           "  水电：215.5=\n"
           "  午饭：25+30=\n"
           "  小计=2770.5\n"
           "  全年房租：房租*12=30000\n"
           "  ans/12=2500\n"
           "  $ kestrum-calc --places 2 -n 一月.txt\n"
           "  房租：2600=2600\n"
           "  水电：215.5=215.5\n"
           "  午饭：25+30=55\n"
           "  小计=2870.5\n"
           "  全年房租：房租*12=31200\n"
           "  ans/12=2600\n"
           "\n"
           "The history (计算记录.txt) is saved by 保存, or on exit when 退出自动保存记录\n"
           "is ticked; the settings (配置.ini) by 保存设置, on exit when asked, and a skin\n"
           "or a font as soon as it is chosen. Both files are kept\n"
           "  - by an installed copy (/usr/bin from the Debian package, <prefix>/bin from\n"
           "    cmake --install) in ~/.config/kestrum-calc/ ($XDG_CONFIG_HOME/kestrum-calc/\n"
           "    when that variable is set);\n"
           "  - by a portable copy, anywhere else, in its own folder beside the program, or\n"
           "    in ~/.config/kestrum-calc/ when that folder is read-only.\n"
           "See kestrum-calc(1).\n"_s;
}

QString versionText(const QString &version)
{
    return u"kestrum-calc "_s + version +
           u"\n"
           "Copyright 2026 The Kestrum Calculator developers\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later "
           "<https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n"_s;
}

UsageError usageError(const QString &message)
{
    return {u"kestrum-calc: "_s + message +
            u"\nTry 'kestrum-calc --help' for more information.\n"_s};
}

// Qt's own options that take the next argument as their value (QGuiApplication's, QApplication's
// and the X11 platform's), written with one dash; Qt takes two as well.
bool takesQtValue(QStringView argument)
{
    if (argument.startsWith(u"--"))
        argument = argument.sliced(1);
    static const QStringList options{u"-platform"_s,        u"-platformpluginpath"_s,
                                     u"-platformtheme"_s,   u"-plugin"_s,
                                     u"-qwindowgeometry"_s, u"-qwindowicon"_s,
                                     u"-qwindowtitle"_s,    u"-session"_s,
                                     u"-style"_s,           u"-stylesheet"_s,
                                     u"-display"_s,         u"-geometry"_s,
                                     u"-title"_s,           u"-name"_s};
    return options.contains(argument);
}

// An argument that is neither an option nor an option's value: most likely an expression whose
// -e was forgotten (kestrum-calc 1+1).
std::optional<QString> strayArgument(const QStringList &arguments)
{
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (takesQtValue(arguments[i]))
            ++i;
        else if (!arguments[i].startsWith(u'-'))
            return arguments[i];
    }
    return std::nullopt;
}

bool takesValue(const QString &argument)
{
    return argument == expressionOption || argument == placesOption || argument == notebookOption ||
           argument == xlsxOption;
}

bool isNotebookOption(const QString &argument)
{
    return argument == notebookOption || argument == csvOption || argument == xlsxOption;
}

bool isEvaluationOption(const QString &argument)
{
    return takesValue(argument) || argument.startsWith(placesOption + u'=') ||
           argument == capitalsOption;
}

// One of the items of the decimal-places list, "1" to "9": a sign, blanks or a leading zero are
// no places.
std::optional<int> placesFrom(const QString &value)
{
    const qsizetype index = decimalplaces::listItems().indexOf(value);
    if (index < 0)
        return std::nullopt;
    return decimalplaces::atListIndex(int(index));
}

// "from 1 to 9": the places a user may choose.
QString placesRange()
{
    return u"from %1 to %2"_s.arg(Settings::fewestPlaces).arg(Settings::mostPlaces);
}

// --places N or --places=N at arguments[i], moving i past N: the places, or what is wrong with
// them. Nothing when arguments[i] is no --places.
std::optional<std::variant<int, QString>> placesAt(const QStringList &arguments, qsizetype &i)
{
    QString places;
    if (arguments[i] == placesOption) {
        if (i + 1 == arguments.size())
            return u"--places needs a number "_s + placesRange();
        places = arguments[++i];
    } else if (arguments[i].startsWith(placesOption + u'=')) {
        places = arguments[i].mid(placesOption.size() + 1);
    } else {
        return std::nullopt;
    }
    if (const std::optional<int> n = placesFrom(places))
        return *n;
    return u"--places takes a number "_s + placesRange() + u", not '"_s + places + u'\'';
}

Request evaluationFrom(const QStringList &arguments)
{
    Evaluation evaluation;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == expressionOption) {
            if (i + 1 == arguments.size())
                return usageError(u"-e needs an expression, or - for standard input"_s);
            evaluation.expressions.append(arguments[++i]);
            continue;
        }
        if (argument == capitalsOption) {
            evaluation.capitals = true;
            continue;
        }
        const auto places = placesAt(arguments, i);
        if (!places)
            return usageError(u"unknown argument '"_s + argument +
                              u"' (with -e, only -e, --places and --capitals are understood)"_s);
        if (const QString *wrong = std::get_if<QString>(&*places))
            return usageError(*wrong);
        evaluation.places = std::get<int>(*places);
    }
    if (evaluation.expressions.isEmpty())
        return usageError(evaluation.capitals ? u"--capitals goes with -e EXPRESSION"_s
                                              : u"--places goes with -e EXPRESSION"_s);
    return evaluation;
}

// -n FILE with --csv or --xlsx OUT, and --places N; -e does not go with it.
Request notebookFrom(const QStringList &arguments)
{
    NotebookRun run;
    bool named = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        if (argument == notebookOption) {
            if (i + 1 == arguments.size())
                return usageError(u"-n needs a file, or - for standard input"_s);
            if (named)
                return usageError(u"-n takes one notebook"_s);
            named = true;
            run.file = arguments[++i];
            continue;
        }
        if (argument == csvOption) {
            run.csv = true;
            continue;
        }
        if (argument == xlsxOption) {
            if (i + 1 == arguments.size() || arguments[i + 1] == standardInput)
                return usageError(u"--xlsx needs the name of the workbook to write"_s);
            run.xlsxFile = arguments[++i];
            continue;
        }
        const auto places = placesAt(arguments, i);
        if (!places)
            return usageError(u"unknown argument '"_s + argument +
                              u"' (with -n, only -n, --csv, --xlsx and --places are "
                              u"understood)"_s);
        if (const QString *wrong = std::get_if<QString>(&*places))
            return usageError(*wrong);
        run.places = std::get<int>(*places);
    }
    if (!named)
        return usageError((run.csv ? csvOption : xlsxOption) + u" goes with -n FILE"_s);
    if (run.csv && !run.xlsxFile.isEmpty())
        return usageError(u"--csv prints a table and --xlsx writes one: give one of them"_s);
    return run;
}

// A byte order mark, as some editors write at the start of a UTF-8 file.
constexpr QByteArrayView byteOrderMark = "\xEF\xBB\xBF";

// A line of the boxes holds at most linelength::longest UTF-16 code units, and UTF-8 takes at
// most 3 bytes for each: a line with more bytes than these, a byte order mark and its CR LF, is
// too long whatever its characters.
constexpr qint64 longestLineBytes = 3 * linelength::longest + byteOrderMark.size() + 2;

struct InputLine
{
    QString text;
    bool tooLong = false;
};

// Standard input, line by line, read into one buffer that lasts the whole run.
class LineReader
{
public:
    explicit LineReader(QIODevice &input) : m_input(input) {}

    // The next line without its line end, or nothing at the end of the input. A line too long
    // for the boxes is read to its end and dropped: a read stops short of a line end only then,
    // or at the end of the input.
    std::optional<InputLine> next()
    {
        QByteArrayView bytes = chunk();
        if (bytes.isEmpty())
            return std::nullopt;
        QByteArray last; // the next read reuses the buffer
        if (!bytes.endsWith('\n')) {
            last = bytes.toByteArray();
            bytes = last;
            bool more = false;
            for (QByteArrayView rest = chunk(); !rest.isEmpty(); rest = chunk()) {
                more = true;
                if (rest.endsWith('\n'))
                    break;
            }
            if (more)
                return InputLine{{}, true};
        }
        if (bytes.endsWith('\n'))
            bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
        // At the start of every line: files joined one after another keep their marks.
        if (bytes.startsWith(byteOrderMark))
            bytes = bytes.sliced(byteOrderMark.size());
        InputLine line{QString::fromUtf8(bytes)};
        line.tooLong = line.text.size() > linelength::longest;
        return line;
    }

private:
    // Up to a line end, at most longestLineBytes bytes.
    QByteArrayView chunk()
    {
        const qint64 count = m_input.readLine(m_buffer.data(), m_buffer.size());
        return count > 0 ? QByteArrayView(m_buffer.data(), count) : QByteArrayView();
    }

    QIODevice &m_input;
    QByteArray m_buffer{longestLineBytes + 1, Qt::Uninitialized};
};

// The expression as a message can show it on one line: line breaks and other control characters
// as U+FFFD, and a long one cut.
QString shown(const QString &expression)
{
    qsizetype cut = 60;
    if (expression.size() > cut && expression[cut - 1].isHighSurrogate())
        --cut; // a character outside the BMP stays whole
    QString text = expression.size() > cut ? expression.left(cut) + u'…' : expression;
    for (QChar &c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || (u >= 0x7F && u < 0xA0) || u == 0x2028 || u == 0x2029)
            c = QChar::ReplacementCharacter;
    }
    return text;
}

// Why an expression has no value: one wording for each kind of refusal.
QString reason(const evaluator::Outcome &outcome)
{
    using evaluator::Refusal;
    switch (outcome.refusal) {
    case Refusal::none:
        break;
    case Refusal::empty:
        return u"nothing to evaluate"_s;
    case Refusal::syntax:
        // A notebook's line whose grouping commas were taken out has no column to point at.
        return outcome.column > 0
                   ? u"syntax error at character "_s + QString::number(outcome.column)
                   : u"syntax error"_s;
    case Refusal::divisionByZero:
        return u"division by zero"_s;
    case Refusal::pole:
        return u"undefined at this angle"_s;
    case Refusal::domain:
        return u"outside the function's domain"_s;
    case Refusal::tooLarge:
        return u"too large (1e10000 or more)"_s;
    case Refusal::tooSmall:
        return u"too near zero to tell from zero"_s;
    case Refusal::undecided:
        return u"cannot be decided"_s;
    case Refusal::tooDeep:
        return u"parentheses nested more than 1000 deep"_s;
    case Refusal::tooCostly:
        return u"too costly to decide"_s;
    case Refusal::unknownName:
        return u"unknown name '"_s + outcome.name + u'\'';
    }
    return {};
}

// Writes everything, or reports that it could not.
bool write(QIODevice &device, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

// The expression as the boxes read it: its grouping commas and currency signs taken out, and
// ans the last result before it.
evaluator::Outcome outcomeOf(const QString &expression, int places, const QString &ans)
{
    const std::optional<QString> plain = amounts::plainExpression(expression);
    if (!plain) {
        evaluator::Outcome refused;
        refused.refusal = evaluator::Refusal::syntax; // a comma that groups no thousands
        return refused;
    }
    evaluator::Outcome outcome =
        evaluator::calculate(*plain, places, [&ans](QStringView name) -> std::optional<QString> {
            if (!ans.isEmpty() && notebook::isAns(name))
                return ans;
            return std::nullopt;
        });
    // A column in the text without its commas and currency signs would point at the wrong
    // character of the expression as given: then there is none.
    if (*plain != expression)
        outcome.column = 0;
    return outcome;
}

class Run
{
public:
    Run(int places, bool capitals, QIODevice &output, QIODevice &messages)
        : m_places(places), m_capitals(capitals), m_output(output), m_messages(messages)
    {}

    // `where` names the expression in a message.
    void evaluate(const QString &expression, const QString &where)
    {
        if (expression.size() > linelength::longest) {
            tooLong(where);
            return;
        }
        const evaluator::Outcome outcome = outcomeOf(expression, m_places, m_ans);
        const QString text = shown(expression);
        const QString what = text.isEmpty() ? QString() : u": "_s + text;
        if (!outcome.ok()) {
            fail(where + u": "_s + reason(outcome) + what);
            return;
        }
        m_ans = outcome.text;
        QString line = outcome.text;
        if (m_capitals) {
            const capitalamount::Capitals capitals = capitalamount::capitalsOf(outcome.text);
            if (capitals.status != capitalamount::Status::Written) {
                fail(where + u": too large for capitals (at most 9,999,999,999,999,999.99)"_s +
                     what);
                return;
            }
            line = capitals.text;
        }
        if (!write(m_output, line + u'\n'))
            m_outputLost = true;
    }

    void tooLong(const QString &where)
    {
        fail(where + u": longer than "_s + QString::number(linelength::longest) +
             u" characters, not evaluated"_s);
    }

    int status() const { return m_failed || m_outputLost ? 1 : 0; }

private:
    void fail(const QString &message)
    {
        m_failed = true;
        write(m_messages, u"kestrum-calc: "_s + message + u'\n');
    }

    int m_places;
    bool m_capitals;
    QString m_ans; // the last result, for ans
    QIODevice &m_output;
    QIODevice &m_messages;
    bool m_failed = false;
    bool m_outputLost = false;
};

// The notebook's text: UTF-8 when the bytes are valid UTF-8 (a byte-order mark is dropped), else
// the records file's encoding, as a notebook saved by the window is.
QString notebookText(const QByteArray &bytes)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (utf8.hasError())
        return filecodec::decode(bytes);
    if (text.startsWith(QChar::ByteOrderMark))
        text.remove(0, 1);
    return text;
}

// The lines as the history box cuts them: at CR LF, a lone CR or a lone LF.
QStringList notebookLines(QString text)
{
    text.replace(u"\r\n"_s, u"\n"_s);
    text.replace(u'\r', u'\n');
    return text.split(u'\n');
}

} // namespace

Request parse(const QStringList &arguments, const QString &version)
{
    bool evaluation = false;
    bool notebook = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--help")
            return Answer{helpText()};
        if (arguments[i] == u"--version")
            return Answer{versionText(version)};
        evaluation = evaluation || isEvaluationOption(arguments[i]);
        notebook = notebook || isNotebookOption(arguments[i]);
        // An option's value is never an option itself: -e --help is an expression.
        if (takesValue(arguments[i]))
            ++i;
    }
    if (notebook)
        return notebookFrom(arguments);
    if (evaluation)
        return evaluationFrom(arguments);
    if (const std::optional<QString> stray = strayArgument(arguments)) {
        return usageError(u"'"_s + *stray +
                          u"' is not an option; to evaluate an expression, put -e before it: "
                          u"kestrum-calc -e '"_s +
                          *stray + u'\'');
    }
    return StartWindow{};
}

std::optional<UsageError> withoutDisplay(const QStringList &arguments, bool hasDisplay)
{
    if (hasDisplay)
        return std::nullopt;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (takesQtValue(arguments[i]) && arguments[i].endsWith(u"-platform"))
            return std::nullopt;
    }
    return usageError(u"no display to open the window on (DISPLAY and WAYLAND_DISPLAY are "
                      u"unset); to evaluate without one, use -e: kestrum-calc -e EXPRESSION"_s);
}

int evaluate(const Evaluation &evaluation, int places, QIODevice &input, QIODevice &output,
             QIODevice &messages)
{
    Run run(places, evaluation.capitals, output, messages);
    LineReader lines(input);
    int number = 0;
    int lineNumber = 0;
    for (const QString &expression : evaluation.expressions) {
        ++number;
        if (expression != standardInput) {
            run.evaluate(expression, u"expression "_s + QString::number(number) + u" (-e)"_s);
            continue;
        }
        while (const std::optional<InputLine> line = lines.next()) {
            ++lineNumber;
            const QString where = u"line "_s + QString::number(lineNumber);
            if (line->tooLong)
                run.tooLong(where);
            else if (!line->text.trimmed().isEmpty())
                run.evaluate(line->text, where);
        }
    }
    return run.status();
}

int runNotebook(const NotebookRun &run, int places, QIODevice &input, QIODevice &output,
                QIODevice &messages)
{
    const bool fromInput = run.file == standardInput;
    // Lines of standard input are named as -e names them; a file's lines after the file.
    const QString where = fromInput ? u"line "_s : run.file + u", line "_s;
    QByteArray bytes;
    if (fromInput) {
        bytes = input.readAll();
    } else {
        QFile file(run.file);
        if (!file.open(QIODevice::ReadOnly)) {
            write(messages, u"kestrum-calc: cannot read '"_s + run.file + u"': "_s +
                                file.errorString() + u'\n');
            return 1;
        }
        bytes = file.readAll();
    }
    const QStringList lines = notebookLines(notebookText(bytes));
    const notebook::Recalculation recalculation = notebook::recalculateAll(lines, {places, false});
    for (qsizetype i = 0; i < recalculation.failedLines.size(); ++i) {
        const qsizetype number = recalculation.failedLines[i];
        write(messages, u"kestrum-calc: "_s + where + QString::number(number + 1) + u": "_s +
                            reason(recalculation.refusals[i].outcome) + u": "_s +
                            shown(lines[number]) + u'\n');
    }
    bool written = true;
    if (!run.xlsxFile.isEmpty()) {
        const std::optional<QByteArray> book = xlsxtable::workbook(recalculation.lines);
        if (!book || !filecodec::writeFileAtomically(run.xlsxFile, *book)) {
            write(messages, u"kestrum-calc: cannot write '"_s + run.xlsxFile + u"'\n"_s);
            return 1;
        }
    } else if (run.csv) {
        const QByteArray table = notebook::csv(recalculation.lines);
        written = output.write(table) == table.size();
    } else {
        // The last line break of the text ends the last line; it starts no empty one.
        const qsizetype count =
            recalculation.lines.size() - (recalculation.lines.last().isEmpty() ? 1 : 0);
        for (qsizetype i = 0; i < count && written; ++i)
            written = write(output, recalculation.lines[i] + u'\n');
    }
    return recalculation.failed == 0 && written ? 0 : 1;
}

} // namespace commandline
