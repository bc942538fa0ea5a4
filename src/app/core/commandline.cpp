// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "commandline.h"

#include "decimalplaces.h"
#include "evaluator.h"
#include "linelength.h"

#include <QIODevice>

using namespace Qt::StringLiterals;

namespace commandline {

namespace {

const QString expressionOption = u"-e"_s;
const QString placesOption = u"--places"_s;
const QString standardInput = u"-"_s;

QString helpText()
{
    return u"Usage: kestrum-calc [--help | --version]\n"
           "       kestrum-calc [--places N] -e EXPRESSION [-e EXPRESSION]...\n"
           "       kestrum-calc [--places N] -e -\n"
           "\n"
           "Kestrum计算器, a desktop calculator with a Chinese interface. Type an\n"
           "expression such as 10/3 and press Enter: the result, rounded to the decimal\n"
           "places chosen under 设置 → 保留位数 (1 to 9; 1 on a first start), is shown\n"
           "and the whole line is added to the history box below.\n"
           "\n"
           "With -e it opens no window and needs no display: it prints the result of each\n"
           "expression on a line of its own and exits.\n"
           "\n"
           "  -e EXPRESSION  evaluate EXPRESSION; may be given several times\n"
           "  -e -           evaluate each line of standard input (UTF-8, LF or CRLF line\n"
           "                 ends; blank lines are skipped)\n"
           "  --places N     round to N decimal places, 1 to 9; by default to the places\n"
           "                 the window uses, as its settings file holds them\n"
           "  --help         print this help and exit\n"
           "  --version      print the version and exit\n"
           "\n"
           "An expression that cannot be evaluated is reported on standard error and the\n"
           "others go on; the exit status is 0 when all were evaluated, 1 when one was not,\n"
           "and 2 for a mistake in the options. No file is written. Examples, on a first\n"
           "start:\n"
           "\n"
           "  $ kestrum-calc -e 10/3 -e 100-20%\n"
           "  3.3\n"
           "  80\n"
           "  $ kestrum-calc --places 3 -e 10/3\n"
           "  3.333\n"
           "\n"
           "The settings (配置.ini) and the history (计算记录.txt) are kept\n"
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

bool takesValue(const QString &argument)
{
    return argument == expressionOption || argument == placesOption;
}

bool isEvaluationOption(const QString &argument)
{
    return takesValue(argument) || argument.startsWith(placesOption + u'=');
}

// One digit from 1 to 9: a sign, blanks or a leading zero are no places.
std::optional<int> placesFrom(const QString &value)
{
    if (value.size() != 1)
        return std::nullopt;
    const int places = value[0].unicode() - u'0';
    if (!decimalplaces::inRange(places))
        return std::nullopt;
    return places;
}

Request evaluationFrom(const QStringList &arguments)
{
    Evaluation evaluation;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString &argument = arguments[i];
        QString places;
        if (argument == expressionOption) {
            if (i + 1 == arguments.size())
                return usageError(u"-e needs an expression, or - for standard input"_s);
            evaluation.expressions.append(arguments[++i]);
            continue;
        }
        if (argument == placesOption) {
            if (i + 1 == arguments.size())
                return usageError(u"--places needs a number from 1 to 9"_s);
            places = arguments[++i];
        } else if (argument.startsWith(placesOption + u'=')) {
            places = argument.mid(placesOption.size() + 1);
        } else {
            return usageError(u"unknown argument '"_s + argument +
                              u"' (with -e, only -e and --places are understood)"_s);
        }
        evaluation.places = placesFrom(places);
        if (!evaluation.places)
            return usageError(u"--places takes a number from 1 to 9, not '"_s + places + u'\'');
    }
    if (evaluation.expressions.isEmpty())
        return usageError(u"--places goes with -e EXPRESSION"_s);
    return evaluation;
}

// A line of the boxes holds at most linelength::longest UTF-16 code units, and UTF-8 takes at
// most 3 bytes for each: a line with more bytes than these, and its CR LF, is too long whatever
// its characters.
constexpr qint64 longestLineBytes = 3 * linelength::longest + 2;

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
        // A byte order mark, as some editors write at the start of a UTF-8 file.
        if (m_first && bytes.startsWith("\xEF\xBB\xBF"))
            bytes = bytes.sliced(3);
        m_first = false;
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
    bool m_first = true;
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

// Writes everything, or reports that it could not.
bool write(QIODevice &device, const QString &text)
{
    const QByteArray bytes = text.toUtf8();
    return device.write(bytes) == bytes.size();
}

class Run
{
public:
    Run(int places, QIODevice &output, QIODevice &messages)
        : m_places(places), m_output(output), m_messages(messages)
    {}

    // `where` names the expression in a message.
    void evaluate(const QString &expression, const QString &where)
    {
        if (expression.size() > linelength::longest) {
            tooLong(where);
            return;
        }
        const QString result = evaluator::evaluateRounded(expression, m_places);
        if (result.isEmpty()) {
            fail(where + u": cannot evaluate \""_s + shown(expression) + u'"');
            return;
        }
        if (!write(m_output, result + u'\n'))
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
    QIODevice &m_output;
    QIODevice &m_messages;
    bool m_failed = false;
    bool m_outputLost = false;
};

} // namespace

Request parse(const QStringList &arguments, const QString &version)
{
    bool evaluation = false;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        if (arguments[i] == u"--help")
            return Answer{helpText()};
        if (arguments[i] == u"--version")
            return Answer{versionText(version)};
        evaluation = evaluation || isEvaluationOption(arguments[i]);
        // An option's value is never an option itself: -e --help is an expression.
        if (takesValue(arguments[i]))
            ++i;
    }
    return evaluation ? evaluationFrom(arguments) : Request{StartWindow{}};
}

int evaluate(const Evaluation &evaluation, int places, QIODevice &input, QIODevice &output,
             QIODevice &messages)
{
    Run run(places, output, messages);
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
            const QString where = u"standard input, line "_s + QString::number(lineNumber);
            if (line->tooLong)
                run.tooLong(where);
            else if (!line->text.trimmed().isEmpty())
                run.evaluate(line->text, where);
        }
    }
    return run.status();
}

} // namespace commandline
