// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <variant>

class QIODevice;

// What the program's arguments ask for. "--help" and "--version" are answered on standard
// output before anything else; "-e" evaluates expressions and "-n" a notebook on the command
// line, with no window and no display. Without any of these the window starts, and every option
// is left alone (Qt takes its own, such as -platform xcb, the rest are ignored); an argument that
// is no option (kestrum-calc 1+1, a forgotten -e) is a mistake. With "-e", "-n", "--csv", "--xlsx"
// or "--places", every argument must be one of the program's own.
namespace commandline {

// The text to print for --help or --version; the program then ends with status 0.
struct Answer
{
    QString text;
};

// A mistake in the arguments: the text to print on standard error; the program then ends with
// status 2.
struct UsageError
{
    QString text;
};

// -e EXPRESSION, several in order, where "-" stands for every line of standard input; and
// --places N, or nothing for the places the window would use; --capitals for the results in
// Chinese capitals, as 复制大写金额 writes them.
struct Evaluation
{
    QStringList expressions;
    std::optional<int> places;
    bool capitals = false;
};

// -n FILE, or "-n -" for standard input: a notebook, evaluated as the history box's 全部重算
// evaluates it and printed as the box then shows it, or as a CSV table with --csv, or written
// as an Excel workbook into the file of --xlsx OUT; --places N, or nothing for the places the
// window would use.
struct NotebookRun
{
    QString file;
    bool csv = false;
    QString xlsxFile; // empty: no workbook
    std::optional<int> places;
};

struct StartWindow
{
};

using Request = std::variant<StartWindow, Answer, UsageError, Evaluation, NotebookRun>;

// arguments[0] is the program itself.
Request parse(const QStringList &arguments, const QString &version);

// The window needs a display; `hasDisplay` says whether the environment names one (DISPLAY,
// WAYLAND_DISPLAY or QT_QPA_PLATFORM are set). Nothing when the window can open; otherwise,
// unless -platform names one, what to say instead: how to evaluate without a display.
std::optional<UsageError> withoutDisplay(const QStringList &arguments, bool hasDisplay);

// Evaluates the expressions in order and writes each result, rounded to `places`, on a line of
// `output` (or in capitals); each expression that is not evaluated gets a line on `messages`
// saying which one it was and why ("line 2: division by zero: 2/0"). An expression is read as
// the boxes read it: grouped amounts and currency signs, and ans for the last result before it.
// Lines of `input` are read as UTF-8, ending in LF or CR LF, a byte order mark at the start of a
// line left out; blank lines are skipped, and a line longer than the boxes take (32,767 characters)
// is refused whole without being kept in memory. The exit status: 0 when every expression was
// evaluated, else 1.
int evaluate(const Evaluation &evaluation, int places, QIODevice &input, QIODevice &output,
             QIODevice &messages);

// Reads the notebook (the file, or all of `input` for "-"), as UTF-8 when it is valid UTF-8 and
// otherwise as the records file is read (GB18030), and writes it to `output` with every line that
// holds a result evaluated again, results rounded to `places` in plain digits; or the CSV table;
// or, with an --xlsx file, nothing, the workbook written into that file atomically.
// Each line that had or asked for a result and could not be evaluated gets a line on `messages`.
// The exit status: 0 when every such line was evaluated, else 1 (also for a file that cannot be
// read).
int runNotebook(const NotebookRun &run, int places, QIODevice &input, QIODevice &output,
                QIODevice &messages);

} // namespace commandline
