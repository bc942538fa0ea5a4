// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history box with a large records file: about 10 MB in 200,000 lines. Loading it, Enter on
// its first, middle and last line, and saving it, on the real widgets (offscreen). And a notebook
// of as many lines as accounts keep them, through the notebook logic alone: recalculating all of
// it, and evaluating one line that reads names and a total above it.

#include "appstate.h"
#include "controls.h"
#include "filecodec.h"
#include "history.h"
#include "mainwindow.h"
#include "notebook.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace {

constexpr int lineCount = 200'000;

// Lines like those evaluations leave, with some Chinese text: about 52 bytes each with "\r\n".
// The first line is an expression still waiting for its result.
QByteArray generatedRecords()
{
    QString text = u"12345.6789*98765.4321+1234567/7-42\r\n"_s;
    text.reserve(lineCount * 52);
    for (int i = 1; i < lineCount; ++i) {
        const QString line = QStringLiteral("%1.%2*%3+%4/7-%5=%6.25")
                                 .arg(10000 + i % 90000)
                                 .arg(i % 9973, 4, 10, QLatin1Char('0'))
                                 .arg(98765 - i % 1000)
                                 .arg(1234567 + i)
                                 .arg(i % 100)
                                 .arg(1219447829 + i);
        text += line;
        text += i % 2 ? u" 配置真假\r\n"_s : u"  真\r\n"_s;
    }
    return filecodec::encode(text);
}

long residentKilobytes()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// One window holding the loaded records, shared by the benchmarks.
struct Loaded
{
    QTemporaryDir dir;
    AppState state;
    Settings settings;
    MainWindow window{state, settings};
    qsizetype fileSize = 0;

    Loaded()
    {
        state.recordsFile.path = dir.filePath(u"计算记录.txt"_s);
        settings.setDecimalPlacesIndex(1);
        const QByteArray records = generatedRecords();
        fileSize = records.size();
        filecodec::writeFileAtomically(dir.filePath(u"计算记录.txt"_s), records);
        window.show();
        controls::setFocus(window.historyBox());
        QCoreApplication::processEvents();
        window.historyBox()->loadRecords();
        QCoreApplication::processEvents();
    }
};

// Lives in main(), so that the window goes before the application object.
Loaded *loadedInstance = nullptr;

Loaded &loaded()
{
    return *loadedInstance;
}

void loadRecordsFile(benchmark::State &bench)
{
    Loaded &l = loaded();
    for (auto _ : bench) {
        l.window.historyBox()->loadRecords();
        QCoreApplication::processEvents(); // the box lays out and paints what it shows
    }
    bench.counters["fileMB"] = double(l.fileSize) / 1e6;
    bench.counters["lines"] = controls::lineCount(l.window.historyBox());
    bench.counters["residentMB"] = double(residentKilobytes()) / 1024;
}
BENCHMARK(loadRecordsFile)->Unit(benchmark::kMillisecond)->Iterations(3);

enum Where
{
    firstLine,
    middleLine,
    lastLineTyped
};

// One Enter, from the key press through the handler and the box's own line break to the
// repaint.
void enterOnLine(benchmark::State &bench)
{
    Loaded &l = loaded();
    QPlainTextEdit *history = l.window.historyBox();
    const auto where = static_cast<Where>(bench.range(0));
    for (auto _ : bench) {
        bench.PauseTiming();
        QTextCursor cursor(history->document());
        switch (where) {
        case firstLine:
            break;
        case middleLine:
            cursor.setPosition(history->document()->findBlockByNumber(lineCount / 2).position());
            break;
        case lastLineTyped:
            cursor.movePosition(QTextCursor::End);
            cursor.insertText(u"10/3"_s);
            break;
        }
        history->setTextCursor(cursor);
        QCoreApplication::processEvents();
        bench.ResumeTiming();

        QTest::keyClick(history, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    // Each Enter must have evaluated its line and written the result on that same line; the
    // typed last line also gets the line break after it.
    const int lines = controls::lineCount(history);
    const QString &lastResult = l.window.expressionBox()->lastResult();
    const int line = where == firstLine ? 0 : where == middleLine ? lineCount / 2 : lines - 2;
    const bool evaluated =
        !lastResult.isEmpty() && controls::lineText(history, line).endsWith(u'=' + lastResult) &&
        (where != lastLineTyped || controls::lineText(history, lines - 1).isEmpty());
    if (!evaluated)
        bench.SkipWithError("Enter did not evaluate the line");
    bench.counters["lines"] = controls::lineCount(history);
}
BENCHMARK(enterOnLine)
    ->ArgName("where")
    ->Arg(firstLine)
    ->Arg(middleLine)
    ->Arg(lastLineTyped)
    ->Unit(benchmark::kMillisecond);

enum Readers
{
    thousandBelow,    // 1,000 lines below read the changed line's name
    noneBelow,        // a labelled line whose name no line below reads
    renamedNoneBelow, // its label renamed, the amount kept, and neither name read below
};

// Enter on an amount changed in the middle of a 200,000-line box: the lines below that read it
// follow in the same step. With no reader, the walk below ends where nothing changed can be
// read any more (here: at the end of the box, since no later line defines the name again). A
// renamed label walks for its old name and its new one.
void enterWithReadersBelow(benchmark::State &bench)
{
    const auto readers = static_cast<Readers>(bench.range(0));
    const int changed = lineCount / 2;
    const int readerCount = readers == thousandBelow ? 1000 : 0;
    QString label = readers == thousandBelow ? u"单价"_s : u"无人读"_s;
    QString text;
    text.reserve(lineCount * 16);
    for (int i = 0; i < lineCount; ++i) {
        if (i == changed)
            text += label + u"：5=5"_s;
        else if (i > changed && i <= changed + readerCount)
            text += QStringLiteral("单价*%1=%2").arg(i % 97).arg(5 * (i % 97));
        else
            text += QStringLiteral("%1*2=%2").arg(i % 1000).arg(2 * (i % 1000));
        text += u"\r\n"_s;
    }
    AppState state;
    Settings settings;
    MainWindow window{state, settings};
    settings.setDecimalPlacesIndex(1);
    window.show();
    HistoryBox *history = window.historyBox();
    controls::setText(history, text);
    QCoreApplication::processEvents();
    int amount = 5;
    for (auto _ : bench) {
        bench.PauseTiming();
        if (readers == renamedNoneBelow)
            label = label == u"无人读"_s ? u"没人读"_s : u"无人读"_s;
        else
            amount = amount == 5 ? 6 : 5;
        QTextCursor cursor(history->document()->findBlockByNumber(changed));
        cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
        const int stale = readers == renamedNoneBelow ? amount : 11 - amount;
        cursor.insertText(QStringLiteral("%1：%2=%3").arg(label).arg(amount).arg(stale));
        history->setTextCursor(cursor);
        QCoreApplication::processEvents();
        bench.ResumeTiming();

        QTest::keyClick(history, Qt::Key_Return);
        QCoreApplication::processEvents();
    }
    const int lastReader = changed + std::max(readerCount, 1);
    const QString expected = readers == thousandBelow
                                 ? QStringLiteral("=%1").arg(amount * (lastReader % 97))
                                 : QStringLiteral("=%1").arg(2 * (lastReader % 1000));
    if (!controls::lineText(history, changed).endsWith(QStringLiteral("=%1").arg(amount)) ||
        !controls::lineText(history, lastReader).endsWith(expected))
        bench.SkipWithError("the lines below did not follow the change");
    bench.counters["lines"] = controls::lineCount(history);
}
BENCHMARK(enterWithReadersBelow)
    ->ArgName("readers")
    ->Arg(thousandBelow)
    ->Arg(noneBelow)
    ->Arg(renamedNoneBelow)
    ->Unit(benchmark::kMillisecond);

// A save after one more evaluation: a box that has not changed since its last save is not
// written again.
void saveRecordsFile(benchmark::State &bench)
{
    Loaded &l = loaded();
    for (auto _ : bench) {
        bench.PauseTiming();
        controls::appendText(l.window.historyBox(), u"1+1=2\r\n"_s);
        bench.ResumeTiming();
        l.window.historyBox()->saveRecords();
    }
    bench.counters["fileMB"] = double(QFile(l.dir.filePath(u"计算记录.txt"_s)).size()) / 1e6;
}
BENCHMARK(saveRecordsFile)->Unit(benchmark::kMillisecond)->Iterations(5);

// Months of accounts, 20 lines each, every result still to be written: amounts with labels,
// names used below them, ans, a labelled subtotal and a blank line between months. The first
// line defines a name that no later line defines again.
QStringList generatedNotebook()
{
    static const QStringList items = {u"早餐"_s, u"午饭"_s, u"晚饭"_s, u"打车"_s, u"地铁"_s,
                                      u"水果"_s, u"话费"_s, u"网费"_s, u"书"_s,   u"电影"_s,
                                      u"日用"_s, u"药"_s,   u"礼物"_s, u"杂项"_s};
    QStringList lines{u"起始：100="_s};
    lines.reserve(lineCount);
    for (int month = 0; lines.size() + 20 <= lineCount; ++month) {
        lines.append(QStringLiteral("房租：%1=").arg(2000 + month % 1000));
        for (qsizetype item = 0; item < items.size(); ++item) {
            lines.append(QStringLiteral("%1：%2.%3+%4*3=")
                             .arg(items[item])
                             .arg(10 + (month * 7 + item) % 900)
                             .arg(item % 10)
                             .arg(1 + (month + item) % 50));
        }
        lines.append(u"ans*2="_s);
        lines.append(u"全年：房租*12="_s);
        lines.append(u"餐费：小计="_s);
        lines.append(u"房租*0.5+餐费/3+午饭="_s);
        lines.append(QString());
    }
    while (lines.size() < lineCount)
        lines.append(u"1+1="_s);
    return lines;
}

const QStringList &notebookLines()
{
    static const QStringList lines = generatedNotebook();
    return lines;
}

// 全部重算 over the whole notebook, two places, grouped as the box may show them.
void recalculateNotebook(benchmark::State &bench)
{
    const QStringList &lines = notebookLines();
    int failed = -1;
    for (auto _ : bench) {
        const notebook::Recalculation recalculation = notebook::recalculateAll(lines, {2, true});
        failed = recalculation.failed;
        benchmark::DoNotOptimize(recalculation.lines.data());
    }
    if (failed != 0)
        bench.SkipWithError("a line of the generated notebook was refused");
    bench.counters["lines"] = double(lines.size());
}
BENCHMARK(recalculateNotebook)->Unit(benchmark::kMillisecond)->Iterations(3);

// 全部重算 from the history box's menu over the same notebook: the lines read from the box, every
// line's new result written back into it as one undoable edit, and the repaint.
void recalculateNotebookInTheBox(benchmark::State &bench)
{
    AppState state;
    Settings settings;
    MainWindow window{state, settings};
    settings.setDecimalPlacesIndex(1);
    settings.setGroupsDigits(true);
    window.show();
    HistoryBox *history = window.historyBox();
    for (auto _ : bench) {
        bench.PauseTiming();
        controls::setText(history, notebookLines().join(u"\r\n"_s));
        QCoreApplication::processEvents();
        bench.ResumeTiming();
        history->recalculateAll();
        QCoreApplication::processEvents();
    }
    if (!controls::lineText(history, 1).startsWith(u"房租：2000=2,000"_s))
        bench.SkipWithError("全部重算 did not write the results");
    bench.counters["lines"] = controls::lineCount(history);
}
BENCHMARK(recalculateNotebookInTheBox)->Unit(benchmark::kMillisecond)->Iterations(2);

enum Reads
{
    itsMonth,        // names and a total within its month, as accounts use them
    nameOnFirstLine, // a name that only the first of 200,000 lines defines
};

// Enter on a line typed at the end of the recalculated notebook: the line reads upward until
// it has found what it uses, through the same line access the box gives.
void enterOnNotebookLine(benchmark::State &bench)
{
    static const QStringList recalculated =
        notebook::recalculateAll(notebookLines(), {2, true}).lines;
    QStringList lines = recalculated;
    lines.append(bench.range(0) == itsMonth ? u"餐费+房租*2+ans"_s : u"起始*2+ans"_s);
    const notebook::LineAt lineAt = [&lines](qsizetype index) { return lines.at(index); };
    notebook::EnterEdit edit;
    for (auto _ : bench) {
        edit = notebook::enter(lineAt, lines.size(), lines.size() - 1, {2, true});
        benchmark::DoNotOptimize(edit.line.data());
    }
    if (edit.action != notebook::EnterEdit::Action::written)
        bench.SkipWithError("the line was not evaluated");
    bench.counters["lines"] = double(lines.size());
}
BENCHMARK(enterOnNotebookLine)
    ->ArgName("reads")
    ->Arg(itsMonth)
    ->Arg(nameOnFirstLine)
    ->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    setUpApplicationLook();
    Loaded records;
    loadedInstance = &records;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
