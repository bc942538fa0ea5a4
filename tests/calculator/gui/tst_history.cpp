// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history box as a user drives it (Enter on any line, 清空, 保存) and the records file it is
// loaded from at start-up and saved to.

#include "activation.h"
#include "application.h"
#include "appstate.h"
#include "controls.h"
#include "expressionentry.h"
#include "history.h"
#include "mainwindow.h"
#include "notebooktemplates.h"
#include "testfiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

using namespace controls;
using namespace Qt::StringLiterals;
using testfiles::readBytes;
using testfiles::recordsName;
using testfiles::writeBytes;

// Checks the history box at two levels. Most tests use Fixture, a main window whose records path
// lies in a temporary folder, and call loadRecords() or saveRecords() themselves or click the
// buttons. The tests of starting and closing build whole Application objects on a folder, since
// recovery and saving on exit happen there. Texts are compared with "\r\n" for each line break,
// and positions count a break as two characters.
class TestHistory : public QObject
{
    Q_OBJECT

private:
    // The folder is declared first, so it is removed last, after the window that may still use
    // files in it is gone.
    struct Fixture
    {
        QTemporaryDir dir;
        AppState state;
        Settings settings;
        MainWindow window{state, settings};
        explicit Fixture(int autoClear = 1)
        {
            // Points loading and saving at the temporary folder, so a test never touches records
            // outside it.
            state.recordsFile.path = dir.filePath(recordsName);
            settings.setAutoClears(autoClear == 1);
            settings.setDecimalPlacesIndex(1); // "2" places
            window.show();
            setFocus(window.historyBox());
            // Activation comes through the event loop; the focus checks below fail without it.
            QVERIFY(activate(&window));
        }
        QPlainTextEdit *history() { return window.historyBox(); }
        QString recordsPath() const { return dir.filePath(recordsName); }
        void click(const char16_t *name)
        {
            QTest::mouseClick(window.findChild<QPushButton *>(QString::fromUtf16(name)),
                              Qt::LeftButton);
        }
    };

private Q_SLOTS:
    void initTestCase() { setUpApplicationLook(); }

    // Each row gives the text before, the keys, and what enter() reads back. Rows that expect
    // "old" in blue are those where the Enter must leave the expression box alone.
    void enter_data()
    {
        QTest::addColumn<int>("autoClear");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("historyAfter");
        QTest::addColumn<int>("caret"); // counting each line break as two characters
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("lastResult");

        // The keys start with the caret at the end of the text; Enter closes every sequence.
        struct Press
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        };
        // Each "\r" in the typed text is a press of Enter.
        const auto keys = [](std::initializer_list<Press> moves, const QString &typed = {}) {
            // Builds the caret moves first, then the typed text, then the closing Enter. An empty
            // text still splits into one empty piece, so a row without typing gets its moves and a
            // single Enter.
            QTestEventList events;
            for (const Press &press : moves)
                events.addKeyClick(press.key, press.modifiers);
            const QStringList lines = typed.split(u'\r');
            for (qsizetype i = 0; i < lines.size(); ++i) {
                // Enter goes between the pieces, not before the first: "a\rb" becomes a, Enter, b,
                // and the closing Enter follows.
                if (i > 0)
                    events.addKeyClick(Qt::Key_Return);
                events.addKeyClicks(lines[i]);
            }
            events.addKeyClick(Qt::Key_Return);
            return events;
        };
        const Press top{Qt::Key_Home, Qt::ControlModifier};
        // Sends one key with its modifiers and no Enter after it, for the rows in which the kind
        // of Enter is itself the subject.
        const auto enterWith = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTestEventList events;
            events.addKeyClick(key, modifiers);
            return events;
        };

        // The caret lands on the new line: "1+2=3" and its break take 7 characters, "4*5=20" and
        // its break 8, together 15.
        QTest::newRow("typed on the last line after existing history")
            << 1 << u"1+2=3\r\n"_s << keys({}, u"4*5"_s) << u"1+2=3\r\n4*5=20\r\n"_s << 15
            << u"20"_s << red << u"20"_s;
        QTest::newRow("an empty last line gets a line break only")
            << 1 << u"1+2=3\r\n"_s << keys({}) << u"1+2=3\r\n\r\n"_s << 9 << u"old"_s << blue
            << QString();
        QTest::newRow("an empty box gets a line break only")
            << 1 << QString() << keys({}) << u"\r\n"_s << 2 << u"old"_s << blue << QString();
        // Only the last line gets a break after it. On an earlier line the caret stops at the end
        // of the result, here after the 6 characters of "5+5=10".
        QTest::newRow("first of several lines: the result stays on its line")
            << 1 << u"5+5\r\n1+1=2\r\n"_s << keys({top}) << u"5+5=10\r\n1+1=2\r\n"_s << 6 << u"10"_s
            << red << u"10"_s;
        // "1" and its break take 3 characters and "2+2=4" takes 5, which puts the caret at 8.
        // Counting a break as one character would give 7.
        QTest::newRow("end of a middle line, where line breaks count twice")
            << 1 << u"1\r\n2+2\r\n3"_s << keys({top, {Qt::Key_Down}, {Qt::Key_End}})
            << u"1\r\n2+2=4\r\n3"_s << 8 << u"4"_s << red << u"4"_s;
        QTest::newRow("an earlier line changed: its old result replaced, no line added")
            << 1 << u"1+5=2\r\n2+2=4\r\n3+3=6\r\n"_s << keys({top, {Qt::Key_End}})
            << u"1+5=6\r\n2+2=4\r\n3+3=6\r\n"_s << 5 << u"6"_s << red << u"6"_s;
        // The label 房租 above gives the name its value, so the line comes to 3000*12=36000. The two
        // lines take 14 and 16 characters with their breaks, hence 30.
        QTest::newRow("a name from a label above")
            << 1 << u"房租：3000=3000\r\n全年：房租*12"_s << keys({})
            << u"房租：3000=3000\r\n全年：房租*12=36000\r\n"_s << 30 << u"36000"_s << red
            << u"36000"_s;
        // Two steps left put the caret between "10" and "/3". The line is evaluated as a whole all
        // the same, and the break goes after the result instead of splitting the line at the
        // caret.
        QTest::newRow("mid-line: the whole line, rounded, and the break at the end")
            << 1 << u"1+2=3\r\n10/3"_s << keys({{Qt::Key_Left}, {Qt::Key_Left}})
            << u"1+2=3\r\n10/3=3.33\r\n"_s << 18 << u"3.33"_s << red << u"3.33"_s;
        // The selection runs from the start of the first line into the second. The first is
        // evaluated, and the second keeps its "2+2" without a result.
        QTest::newRow("a selection counts from where it begins")
            << 1 << u"1+1\r\n2+2"_s << keys({top, {Qt::Key_Down, Qt::ShiftModifier}})
            << u"1+1=2\r\n2+2"_s << 5 << u"2"_s << red << u"2"_s;
        QTest::newRow("a line that already holds a result is evaluated again")
            << 1 << u"7*6=41"_s << keys({}) << u"7*6=42\r\n"_s << 8 << u"42"_s << red << u"42"_s;
        // On an earlier line a refusal adds no break and moves nothing: the caret stays at 2,
        // where the two steps right had put it.
        QTest::newRow("a refused earlier line stays whole, the caret where it was")
            << 1 << u"1+*2\r\n5"_s << keys({top, {Qt::Key_Right}, {Qt::Key_Right}})
            << u"1+*2\r\n5"_s << 2 << u"old"_s << blue << QString();
        // A refused last line is closed all the same, so that typing can go on below. The caret is
        // at 7+3+2=12, after the new break.
        QTest::newRow("a refused last line gets its line break, at its end")
            << 1 << u"1+1=2\r\n2/0"_s << keys({{Qt::Key_Left}}) << u"1+1=2\r\n2/0\r\n"_s << 12
            << u"old"_s << blue << QString();
        QTest::newRow("a heading, then a line typed after it: two lines")
            << 1 << QString() << keys({}, u"January accounts\rrent: 3000"_s)
            << u"January accounts\r\nrent: 3000=3000\r\n"_s << 35 << u"3000"_s << red << u"3000"_s;
        // "1,23+5" is refused and stays without a result. It adds nothing to the total and does
        // not cut it short either: 25+30+20 is 75.
        QTest::newRow("refused, then typed on: two lines, the total right")
            << 1 << QString() << keys({}, u"12.5*2\r1,23+5\rlunch: 30\rdinner: 20\rsum"_s)
            << u"12.5*2=25\r\n1,23+5\r\nlunch: 30=30\r\ndinner: 20=20\r\nsum=75\r\n"_s << 56
            << u"75"_s << red << u"75"_s;
        QTest::newRow("a note below labelled lines: text, the caret on a new line")
            << 1 << u"房租：3000=3000\r\n备注：交水电费"_s << keys({})
            << u"房租：3000=3000\r\n备注：交水电费\r\n"_s << 23 << u"old"_s << blue << QString();
        // Differs from a refused line in where the caret goes: a plain note moves it to the end of
        // its line, here 7, while a refused expression leaves it in place.
        QTest::newRow("a note in the middle of an earlier line: unbroken, the caret at its end")
            << 1 << u"备注：交水电费\r\n1=1"_s << keys({top, {Qt::Key_Right}})
            << u"备注：交水电费\r\n1=1"_s << 7 << u"old"_s << blue << QString();
        // In the expression box itself this setting leaves "3*3=9". From the history box only the
        // result arrives there.
        QTest::newRow("the result stands alone in red even without auto-clear")
            << 0 << u"3*3"_s << keys({}) << u"3*3=9\r\n"_s << 7 << u"9"_s << red << u"9"_s;
        // The keypad sends Key_Enter, a different key code from the Key_Return of the main block,
        // and both must evaluate.
        QTest::newRow("keypad Enter")
            << 1 << u"2*3"_s << enterWith(Qt::Key_Enter, Qt::KeypadModifier) << u"2*3=6\r\n"_s << 7
            << u"6"_s << red << u"6"_s;
        // The line is broken but not evaluated: no result is added, and the expression box keeps
        // its text.
        QTest::newRow("Shift+Enter is a plain line break")
            << 1 << u"2*3"_s << enterWith(Qt::Key_Return, Qt::ShiftModifier) << u"2*3\r\n"_s << 5
            << u"old"_s << blue << QString();
        QTest::newRow("Ctrl+Enter starts a new line as Enter does")
            << 1 << u"2*3"_s << enterWith(Qt::Key_Return, Qt::ControlModifier) << u"2*3=6\r\n"_s
            << 7 << u"6"_s << red << u"6"_s;
    }

    void enter()
    {
        QFETCH(int, autoClear);
        QFETCH(QString, history);
        QFETCH(QTestEventList, keys);
        Fixture f(autoClear);
        // A marker text in blue shows whether the Enter wrote to the expression box at all.
        setText(f.window.expressionBox(), u"old"_s);
        setTextColour(f.window.expressionBox(), blue);
        setText(f.history(), history);
        // The key sequences count on starting at the end of the text, and setting the text does
        // not promise that.
        f.history()->moveCursor(QTextCursor::End);

        keys.simulate(f.history());

        QTEST(getText(f.history()), "historyAfter");
        QTEST(getSelectionStart(f.history()), "caret");
        QTEST(getText(f.window.expressionBox()), "expression");
        QTEST(getTextColour(f.window.expressionBox()), "colour");
        QTEST(f.window.expressionBox()->lastResult(), "lastResult");
        // The result goes to the expression box, but the focus must stay here so that the next
        // line can be typed.
        QVERIFY(f.history()->hasFocus());
    }

    // Enter is pressed on the first of two lines. The clipboard gets that line with its new
    // result, without a line break and without the line below.
    void formulaOnTheClipboardIsTheLine()
    {
        Fixture f;
        f.settings.setCopiesFormula(true);
        setText(f.history(), u"5+5\r\n1+1=2\r\n"_s);
        f.history()->moveCursor(QTextCursor::Start);
        QTest::keyClick(f.history(), Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"5+5=10"_s);
    }

    void clearEmptiesTheBoxOnly()
    {
        Fixture f;
        // File and box hold different texts, so a clear that also saved, or emptied the file,
        // would show in the last check.
        QVERIFY(writeBytes(f.recordsPath(), "1+1=2\r\n"));
        setText(f.history(), u"1+1=2\r\n2+2=4\r\n"_s);
        f.click(u"按钮5");
        QCOMPARE(getText(f.history()), QString());
        QVERIFY(f.window.expressionBox()->hasFocus());
        QCOMPARE(readBytes(f.recordsPath()), QByteArray("1+1=2\r\n"));
    }

    // 清空, Enter on a line (with the lines below that follow it) and 全部重算 are each one step
    // that Ctrl+Z takes back.
    void undoTakesBackEachStep_data()
    {
        // Names the branch taken in undoTakesBackEachStep(). Any text other than "clear" and
        // "enter" there means recalculating everything.
        QTest::addColumn<QString>("step");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        const QString edited = u"房租：3200=3000\r\n全年：房租*12=36000\r\n"_s;
        QTest::newRow("清空") << u"clear"_s << edited << QString();
        QTest::newRow("Enter on an earlier line")
            << u"enter"_s << edited << u"房租：3200=3200\r\n全年：房租*12=38400\r\n"_s;
        // Nothing stands before the "=", so the value after it is the input. It is kept, not
        // replaced by a result, and the line below follows with 3500*12=42000.
        QTest::newRow("Enter on a changed typed value")
            << u"enter"_s << u"房租：=3500\r\n全年：房租*12=36000\r\n"_s
            << u"房租：=3500\r\n全年：房租*12=42000\r\n"_s;
        QTest::newRow("全部重算") << u"recalculate"_s << edited
                                  << u"房租：3200=3200\r\n全年：房租*12=38400\r\n"_s;
    }

    void undoTakesBackEachStep()
    {
        QFETCH(QString, step);
        QFETCH(QString, before);
        Fixture f;
        setText(f.history(), before);
        f.history()->moveCursor(QTextCursor::Start);
        if (step == u"clear") {
            f.click(u"按钮5");
            QVERIFY(f.window.expressionBox()->hasFocus()); // Ctrl+Z goes there
        } else if (step == u"enter") {
            QTest::keyClick(f.history(), Qt::Key_Return);

        } else {
            f.window.historyBox()->recalculateAll();
        }
        QTEST(getText(f.history()), "after");
        // The key goes to whatever has the focus, as it would for a user. After 清空 that is the
        // expression box, so its Ctrl+Z has to reach the history; after the other two steps it is
        // the history box itself.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(getText(f.history()), before);
    }

    // The box remembers which lines can read a name between two Enters: a line edited since
    // is looked at again.
    void linesEditedBetweenEntersFollow()
    {
        Fixture f;
        setText(f.history(), u"x：5=4\r\n7*2=14\r\n\r\n合计=0\r\n"_s);
        // Replaces the text of one line, counted from 0, without touching its break, and presses
        // Enter there. insertText() goes over the selection, so it is a real edit of the document
        // as typing would be.
        const auto enterOnLine = [&f](int line, const QString &text) {
            QTextCursor cursor(f.history()->document()->findBlockByNumber(line));
            cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);
            cursor.insertText(text);
            f.history()->setTextCursor(cursor);
            QTest::keyClick(f.history(), Qt::Key_Return);
        };
        enterOnLine(0, u"x：5=4"_s);
        QCOMPARE(getText(f.history()), u"x：5=5\r\n7*2=14\r\n\r\n合计=0\r\n"_s);
        enterOnLine(1, u"x*2=14"_s); // a name now, where there was none
        enterOnLine(2, u"小计"_s);   // a total now, where the block ended
        // With x at 6 the line below gives 6*2=12 and the subtotal 6+12=18. Had the box kept what
        // it knew from the first Enter, both would have stayed as they were. The note counts these
        // two lines and not the one Enter was pressed on.
        enterOnLine(0, u"x：6=5"_s);
        QCOMPARE(getText(f.history()), u"x：6=6\r\nx*2=12\r\n小计=18\r\n合计=0\r\n"_s);
        QLabel *note = f.window.findChild<QLabel *>(u"状态提示"_s);
        QVERIFY(note);
        QCOMPARE(note->text(), u"下方 2 行随之更新"_s);
    }

    // A label renamed on an earlier line of the records: Enter refuses the line below that read
    // the old name and gives its value to the one that asked for the new name, as one step that
    // Ctrl+Z takes back; Enter again after Ctrl+Z does the same.
    void renamedLabelFollows()
    {
        Fixture f;
        // The records are written in the encoding the program reads and loaded from the file, so
        // the test begins with lines the box has taken in by loading, not by typing.
        QVERIFY(writeBytes(
            f.recordsPath(),
            testfiles::gb18030(u"房租：3000=3000\r\n全年：房租*12=36000\r\n月付：租金/2=\r\n"_s)));
        f.window.historyBox()->loadRecords();
        QTextCursor cursor(f.history()->document()->firstBlock());
        // Selects the two characters of the old name in front of the colon, so the insertion below
        // renames the label and leaves the amount alone.
        cursor.movePosition(QTextCursor::NextCharacter, QTextCursor::KeepAnchor, 2);
        cursor.insertText(u"租金"_s);
        const QString edited = u"租金：3000=3000\r\n全年：房租*12=36000\r\n月付：租金/2=\r\n"_s;
        QCOMPARE(getText(f.history()), edited);
        // 房租 is no longer defined, so the second line loses its result and keeps its expression.
        // 租金 is now 3000, so the third line gets 3000/2=1500.
        const QString entered = u"租金：3000=3000\r\n全年：房租*12\r\n月付：租金/2=1500\r\n"_s;
        // The second round starts from the text that Ctrl+Z restored. It fails if the box still
        // goes by what it remembered from the first Enter.
        for (const char *round : {"first Enter", "Enter after Ctrl+Z"}) {
            f.history()->moveCursor(QTextCursor::Start); // Ctrl+Z leaves the caret lower down
            QTest::keyClick(f.history(), Qt::Key_Return);
            QVERIFY2(getText(f.history()) == entered, round);
            QLabel *note = f.window.findChild<QLabel *>(u"状态提示"_s);
            QVERIFY(note);
            // The count of two includes the line that lost its result, and the one that cannot be
            // calculated is named again after it. Only the start is compared, because more text
            // may follow.
            QVERIFY2(note->text().startsWith(u"下方 2 行随之更新，1 行无法计算"_s),
                     qPrintable(note->text()));
            QTest::keyClick(f.history(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY2(getText(f.history()) == edited, round);
        }
    }

    // Many changed lines are written as one piece: still one undo step, and the caret keeps its
    // line and column.
    void recalculatingManyLinesIsOneStep()
    {
        Fixture f;
        QString before;
        for (int i = 1; i <= 3000; ++i)
            before += QString::number(i) + u"+1=\r\n"_s;
        setText(f.history(), before);
        // Line and column are set well inside the text, where a caret that was thrown to the start
        // or the end by the rewriting would be noticed.
        QTextCursor caret(f.history()->document()->findBlockByNumber(1500));
        caret.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 2);
        f.history()->setTextCursor(caret);
        f.window.historyBox()->recalculateAll();
        QCOMPARE(lineText(f.history(), 0), u"1+1=2"_s);
        // Lines are counted from 0, so number 2999 holds the last expression, 3000+1.
        QCOMPARE(lineText(f.history(), 2999), u"3000+1=3001"_s);
        QCOMPARE(f.history()->textCursor().blockNumber(), 1500);
        QCOMPARE(f.history()->textCursor().positionInBlock(), 2);
        // One Ctrl+Z must bring back all 3000 lines. A step for each line would restore a single
        // one of them.
        QTest::keyClick(f.history(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(getText(f.history()), before);
    }

    // 全部重算: a changed amount flows into the names and totals below; a line that no longer
    // evaluates keeps its expression, loses its result, and the note counts it.
    void recalculateAllFollowsChangedAmounts()
    {
        Fixture f;
        // Each stale result tests one path: 2600+230 gives the subtotal 2830, the name is still
        // known below the empty line and gives 2600*2=5200, and 1/0 drops its old 3. The last line
        // is a plain note, so it is left alone and not counted as a failure.
        setText(f.history(), u"房租：2600=2500\r\n水电：230=215.5\r\n小计=2715.5\r\n"
                             u"\r\n月供：房租*2=5000\r\n坏：1/0=3\r\n备注\r\n"_s);
        f.window.historyBox()->recalculateAll();
        QCOMPARE(getText(f.history()), u"房租：2600=2600\r\n水电：230=230\r\n小计=2830\r\n"
                                       u"\r\n月供：房租*2=5200\r\n坏：1/0\r\n备注\r\n"_s);
        QLabel *note = f.window.findChild<QLabel *>(u"状态提示"_s);
        QVERIFY(note);
        QVERIFY2(note->text().startsWith(u"1 行无法计算"_s), qPrintable(note->text()));
        QVERIFY2(note->text().contains(u"除数为0"_s), qPrintable(note->text()));
    }

    // A refused line in the history box: the line stays whole, the note says why.
    void refusedLineSaysWhy()
    {
        Fixture f;
        // The name has no label above it. The line still gets its closing break, being the last
        // one, but no "=" is added.
        setText(f.history(), u"全年：房租*12"_s);
        f.history()->moveCursor(QTextCursor::End);
        QTest::keyClick(f.history(), Qt::Key_Return);
        QCOMPARE(getText(f.history()), u"全年：房租*12\r\n"_s);
        QLabel *note = f.window.findChild<QLabel *>(u"状态提示"_s);
        QVERIFY(note);
        QCOMPARE(note->text(), u"未知名称：房租"_s);
    }

    // 导出CSV…: the table goes to the chosen file; a cancelled choice writes nothing, a failed
    // write leaves no file and says so.
    void exportCsv_data()
    {
        QTest::addColumn<QString>("fileName"); // in the test's folder; empty: cancelled
        QTest::addColumn<QByteArray>("bytes"); // "(missing)" when no file is there
        QTest::addColumn<QString>("note");     // how the note starts; empty: no note
        // "1,000*2" is quoted because its comma would otherwise split the field, and the result
        // shown as 2,000 is written as 2000. A line without a label leaves its first field empty.
        QTest::newRow("written")
            << u"账.csv"_s
            << QByteArray("\xEF\xBB\xBF\xE6\xA0\x87\xE7\xAD\xBE,\xE7\xAE\x97\xE5\xBC\x8F,"
                          "\xE7\xBB\x93\xE6\x9E\x9C\r\n"
                          "\xE5\x8D\x88\xE9\xA5\xAD,25+30,55\r\n"
                          ",\"1,000*2\",2000\r\n")
            << u"已导出到"_s;
        QTest::newRow("cancelled") << QString() << QByteArray("(missing)") << QString();
        QTest::newRow("a folder that does not exist")
            << u"no/such/folder/账.csv"_s << QByteArray("(missing)") << u"无法写入"_s;
    }

    void exportCsv()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, note);
        Fixture f;
        setText(f.history(), u"午饭：25+30=55\r\n1,000*2=2,000\r\n"_s);
        const QString path = fileName.isEmpty() ? QString() : f.dir.filePath(fileName);
        // Takes the place of the file dialog, which would block the test. An empty path means that
        // the choice was cancelled.
        f.window.historyBox()->setExportPathChooser([path] { return path; });
        f.window.historyBox()->exportCsv();
        // For the cancelled row there is no chosen name, so the test looks for the name the first
        // row uses and expects not to find it.
        const QString written = f.dir.filePath(fileName.isEmpty() ? u"账.csv"_s : fileName);
        QCOMPARE(QFile::exists(written) ? readBytes(written) : QByteArray("(missing)"), bytes);
        QLabel *shown = f.window.findChild<QLabel *>(u"状态提示"_s);
        QCOMPARE(shown ? shown->text().left(note.size()) : QString(), note);
    }

    // 导出Excel…: the same table as a workbook that an independent reader reads, results as
    // numbers; a failed write says so.
    void exportXlsx()
    {
        Fixture f;
        setText(f.history(), u"午饭：25+30=55\r\n1,000*2=2,000\r\n备注：见发票\r\n"_s);
        const QString path = f.dir.filePath(u"账.xlsx"_s);
        f.window.historyBox()->setExportPathChooser([path] { return path; });
        f.window.historyBox()->exportXlsx();
        QLabel *shown = f.window.findChild<QLabel *>(u"状态提示"_s);
        QVERIFY(shown);
        QVERIFY(shown->text().startsWith(u"已导出到"_s));
        const std::optional<QStringList> rows = testfiles::xlsxRows(path);
        if (!rows)
            QSKIP("python3-openpyxl, the independent .xlsx reader, is not installed");
        // A row is its cells joined by tabs, "s:" marking text and "n:" a number. The expression
        // 1,000*2 must stay text while its result is the number 2000. A note puts its text in the
        // second column and leaves the third blank.
        QCOMPARE(*rows, (QStringList{u"s:标签\ts:算式\ts:结果"_s, u"s:午饭\ts:25+30\tn:55"_s,
                                     u"\ts:1,000*2\tn:2000"_s, u"s:备注\ts:见发票\t"_s}));

        const QString nowhere = f.dir.filePath(u"no/such/folder/账.xlsx"_s);
        f.window.historyBox()->setExportPathChooser([nowhere] { return nowhere; });
        f.window.historyBox()->exportXlsx();
        // The note of the first export may still be in the window, so the newest label, the last
        // in the list, is the one to read.
        const QList<QLabel *> notes = f.window.findChildren<QLabel *>(u"状态提示"_s);
        QVERIFY(notes.last()->text().startsWith(u"无法写入"_s));
        QVERIFY(!QFile::exists(nowhere));
    }

    // 模板: a template goes in at the caret on lines of its own, with its results, as one step
    // that Ctrl+Z takes back, the caret after its first amount.
    void insertTemplate()
    {
        Fixture f;
        // The last line has text but no break. The template must not be glued to 午饭, so the
        // insertion has to begin a line of its own.
        const QString before = u"房租：3000=3000\r\n午饭"_s;
        setText(f.history(), before);
        f.history()->moveCursor(QTextCursor::End);
        f.window.historyBox()->insertTemplate(notebooktemplates::all()[0]);
        const QStringList lines = getText(f.history()).split(u"\r\n"_s);
        QCOMPARE(
            lines.mid(0, 3),
            (QStringList{
                u"房租：3000=3000"_s, u"午饭"_s,
                u"房贷·等额本息（年利率按百分数填；改动贷款额、年利率或年数后在该行回车）"_s}));
        // Two lines were there and the template's heading is the third, which puts the first
        // amount at index 3. The caret check below relies on the same count.
        QCOMPARE(lines[3], u"贷款额：=1000000"_s);
        // 年利率 is entered as a percentage for a year, so dividing by 1200, that is by 100 and by
        // 12, gives the rate for a month. The amount at the end shows that the template's names
        // were resolved and its lines evaluated on insertion.
        QVERIFY2(
            lines.contains(u"月供：round(贷款额*年利率/1200*(1+年利率/1200)^月数/((1+年利率/1200)^"
                           u"月数-1),2)=5307.27"_s),
            qPrintable(lines.join(u'\n')));
        // The text ends with a break, so splitting leaves an empty last piece: the template closes
        // its last line.
        QCOMPARE(lines.last(), QString());
        const QTextCursor caret = f.history()->textCursor();
        QCOMPARE(caret.blockNumber(), 3);
        QCOMPARE(caret.positionInBlock(), int(u"贷款额：=1000000"_s.size()));
        QTest::keyClick(f.history(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(getText(f.history()), before);
    }

    // 保存 says in a note that it saved, or that it could not.
    void saveSaysWhetherItSaved_data()
    {
        QTest::addColumn<bool>("writable");
        QTest::addColumn<QString>("note");
        QTest::newRow("saved") << true << u"已保存到"_s;
        QTest::newRow("a folder that cannot be written") << false << u"无法保存到"_s;
    }

    void saveSaysWhetherItSaved()
    {
        QFETCH(bool, writable);
        Fixture f;
        // The folders in this path do not exist, which makes the save fail without depending on
        // file permissions.
        if (!writable)
            f.state.recordsFile.path = f.dir.filePath(u"no/such/folder/"_s + recordsName);
        setText(f.history(), u"1+1=2\r\n"_s);
        f.click(u"按钮6");
        QLabel *shown = f.window.findChild<QLabel *>(u"状态提示"_s);
        QVERIFY(shown);
        QFETCH(QString, note);
        // Compares the opening words only, since the note goes on after them.
        QCOMPARE(shown->text().left(note.size()), note);
    }

    // On start the box shows its last lines, with the caret after the last one.
    void loadShowsTheLastLines()
    {
        Fixture f;
        QByteArray records;
        for (int i = 1; i <= 500; ++i)
            records += QByteArray::number(i) + "+1=" + QByteArray::number(i + 1) + "\r\n";
        QVERIFY(writeBytes(f.recordsPath(), records));
        f.window.historyBox()->loadRecords();
        // The records are plain ASCII with CR LF, so their size in bytes equals the caret position
        // when a break counts as two characters.
        QCOMPARE(getSelectionStart(f.history()), int(records.size()));
        QScrollBar *bar = f.history()->verticalScrollBar();
        // The range of the scroll bar may be settled only once the event loop has laid out the
        // text, hence the wait.
        QTRY_COMPARE(bar->value(), bar->maximum());
        // If all the lines fitted in the box, value and maximum would both be 0 and the check
        // above would pass without any scrolling.
        QVERIFY(bar->maximum() > 0);
    }

    void saveWritesTheBoxAsBytes_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("GBK characters, CR LF, no byte-order mark")
            << u"10/3=3.33\r\n配置=真！\r\n"_s
            << QByteArray("10/3=3.33\r\n\xC5\xE4\xD6\xC3=\xD5\xE6\xA3\xA1\r\n");
        QTest::newRow("an empty box gives an empty file") << QString() << QByteArray();
        QTest::newRow("a character outside GBK is kept")
            << u"😀+1\r\n"_s << QByteArray("\x94\x39\xFC\x36+1\r\n");
    }

    void saveWritesTheBoxAsBytes()
    {
        QFETCH(QString, history);
        Fixture f;
        // The file has contents beforehand, so a save must replace them entirely. For the empty
        // box that means a file of zero length, not one left as it was.
        QVERIFY(writeBytes(f.recordsPath(), "old records\r\n"));
        setText(f.history(), history);
        f.click(u"按钮6");
        QTEST(readBytes(f.recordsPath()), "bytes");
        QCOMPARE(getText(f.history()), history);
    }

    void loadAndSaveAgain_data()
    {
        QTest::addColumn<QByteArray>("file"); // empty: no file at all
        QTest::addColumn<QString>("history");
        // The empty line after a final break counts too, so two lines that both end in a break
        // make 3. An empty box counts as 0.
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("savedAgain");
        const QByteArray gbk("10/3=3.33\r\n\xC5\xE4\xD6\xC3\r\n");
        QTest::newRow("GBK with CR LF comes back byte for byte")
            << gbk << u"10/3=3.33\r\n配置\r\n"_s << 3 << gbk;
        const QByteArray outside("\x94\x39\xFC\x36=1\r\n");
        QTest::newRow("a character outside GBK comes back byte for byte")
            << outside << u"😀=1\r\n"_s << 2 << outside;
        // Either line end is accepted on loading, but saving writes CR LF, so this file does not
        // come back byte for byte.
        QTest::newRow("LF-only line ends become lines")
            << QByteArray("1+1=2\n2+2=4\n") << u"1+1=2\r\n2+2=4\r\n"_s << 3
            << QByteArray("1+1=2\r\n2+2=4\r\n");
        // The zero byte is added on its own because a QByteArray built from a literal would stop
        // at it. What follows the zero is not shown, and saving again leaves it out of the file.
        QTest::newRow("the text ends at a zero byte")
            << QByteArray("1+1=2\r\n") + '\0' + QByteArray("tail\r\n") << u"1+1=2\r\n"_s << 2
            << QByteArray("1+1=2\r\n");
        // The literal is split after \xFF because a hex escape takes in every hex digit that
        // follows, and "b" is one. The byte becomes U+FFFD in the box, and saving writes that
        // character in four bytes, so the original byte is not restored.
        QTest::newRow("invalid bytes become replacement characters")
            << QByteArray("a\xFF"
                          "b\r\n")
            << u"a\uFFFDb\r\n"_s << 2
            << QByteArray("a\x84\x31\xA4\x37"
                          "b\r\n");
        QTest::newRow("no file leaves the box empty")
            << QByteArray() << QString() << 0 << QByteArray();
    }

    void loadAndSaveAgain()
    {
        QFETCH(QByteArray, file);
        Fixture f;
        if (!file.isEmpty())
            QVERIFY(writeBytes(f.recordsPath(), file));
        // Text already in the box shows that loading replaces it, and that a missing file empties
        // the box instead of leaving it alone.
        setText(f.history(), u"held before loading\r\n"_s);

        f.window.historyBox()->loadRecords();
        QTEST(getText(f.history()), "history");
        QTEST(lineCount(f.history()), "lines");

        f.window.historyBox()->saveRecords();
        QTEST(readBytes(f.recordsPath()), "savedAgain");
    }

    // Another copy holding the save lock for longer than a save waits for it (a copy that hangs)
    // does not cost this copy its work: after waiting its full time for the lock, the save goes
    // ahead without it, and leaves the other copy's lock alone.
    void savesWithoutTheLockAfterWaiting()
    {
        Fixture f;
        QVERIFY(writeBytes(f.recordsPath(), "1+1=2\r\n"));
        f.window.historyBox()->loadRecords();
        // The name has to match the lock file the program itself uses in the records' folder;
        // otherwise the save would find no lock and not wait.
        QLockFile held(f.dir.filePath(u".kestrum-calc-计算记录.txt.lock"_s));
        // A timeout of 0 tries once without waiting, and nobody else should hold the lock yet.
        QVERIFY(held.tryLock(0));
        appendText(f.history(), u"2+2=4\r\n"_s);
        QElapsedTimer saving;
        saving.start();
        f.window.historyBox()->saveRecords();
        // A copy that cannot get the lock within five seconds saves without it (docs/files.md);
        // a save that did not wait for the lock would be done in milliseconds.
        constexpr qint64 documentedWait = 5000;
        QCOMPARE_GE(saving.elapsed(), documentedWait);
        QCOMPARE(readBytes(f.recordsPath()), QByteArray("1+1=2\r\n2+2=4\r\n"));
        // The lock file belongs to the object above, which is still holding it. A save that went
        // ahead by removing it would let other copies believe the records were free.
        QVERIFY(QFileInfo::exists(held.fileName()));
    }

    // Lines closed without a save come back at the next start, the records file untouched, and
    // Ctrl+Z there gives back what the file holds. Two copies closing keep a file each, and two
    // copies starting take one each; a save, or a box emptied and closed, leaves none.
    void unsavedLinesComeBack()
    {
        QTemporaryDir dir;
        const QString records = QDir(dir.path()).filePath(recordsName);
        QVERIFY(writeBytes(records, "1=1\r\n"));
        // Counts the recovery files afresh at each call, so the same lambda serves before and
        // after each close.
        const auto recoveries = [&dir] {
            return QDir(dir.path()).entryList({u"计算记录-未保存-*.txt"_s}, QDir::Files).size();
        };
        const auto box = [](Application &app) { return app.mainWindow().historyBox(); };
        {
            // Both copies are open on the same folder at once. Each must leave a recovery file of
            // its own, without overwriting the other's.
            Application first(dir.path());
            Application second(dir.path());
            for (Application *app : {&first, &second}) {
                app->mainWindow().show();
                app->startUp();
            }
            appendText(box(first), u"2=2\r\n"_s);
            appendText(box(second), u"3=3\r\n"_s);
            first.mainWindow().close();
            second.mainWindow().close();
        }
        QCOMPARE(readBytes(records), QByteArray("1=1\r\n"));
        QCOMPARE(recoveries(), 2);
        {
            Application a(dir.path());
            Application b(dir.path());
            for (Application *app : {&a, &b}) {
                app->mainWindow().show();
                app->startUp();
            }
            // Sorted so that the comparison does not depend on which copy took which file.
            QStringList shown{getText(box(a)), getText(box(b))};
            shown.sort();
            QCOMPARE(shown, (QStringList{u"1=1\r\n2=2\r\n"_s, u"1=1\r\n3=3\r\n"_s}));
            QTRY_VERIFY(a.mainWindow().findChild<QLabel *>(u"状态提示"_s));
            QCOMPARE(a.mainWindow().findChild<QLabel *>(u"状态提示"_s)->text(),
                     u"已恢复上次未保存的记录"_s);
            setFocus(box(a));
            // The recovered lines are one undoable step on top of what was loaded, so one Ctrl+Z
            // leaves the text of the records file.
            QTest::keyClick(box(a), Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(getText(box(a)), u"1=1\r\n"_s);
            // Writes b's recovered lines into the records, so its recovery file has done its work
            // and goes. a has not saved, and its own file must outlast the undo until it closes.
            QVERIFY(box(b)->saveRecords());
            QCOMPARE(recoveries(), 1); // a's, until it closes holding what the file held
            a.mainWindow().close();
            b.mainWindow().close();
        }
        QCOMPARE(recoveries(), 0);
        {
            Application c(dir.path());
            c.mainWindow().show();
            c.startUp();
            appendText(box(c), u"4=4\r\n"_s);
            c.mainWindow().close();
        }
        QCOMPARE(recoveries(), 1);
        {
            Application d(dir.path());
            d.mainWindow().show();
            d.startUp();
            QVERIFY(getText(box(d)).endsWith(u"4=4\r\n"_s));
            // Empties the box that has just shown the recovered 4=4. Closing it then counts as
            // having nothing to keep, although the records file still has lines.
            QTest::mouseClick(d.mainWindow().findChild<QPushButton *>(u"按钮5"_s), Qt::LeftButton);
            d.mainWindow().close();
        }
        QCOMPARE(recoveries(), 0);
        // Of all the lines added, only those b saved are in the records: 2=2 was undone, and 4=4
        // was recovered and then cleared without a save.
        QCOMPARE(readBytes(records), QByteArray("1=1\r\n3=3\r\n"));
    }

    // Started from another working directory, the program shows and saves the records of its
    // own directory; clearing and closing with 选择框6 ticked leaves an empty file there.
    void recordsLiveInTheProgramsDirectory()
    {
        QTemporaryDir programDir;
        QTemporaryDir workingDir;
        const QString programRecords = QDir(programDir.path()).filePath(recordsName);
        const QString otherRecords = QDir(workingDir.path()).filePath(recordsName);
        // The two files differ, so the text in the box tells which folder the program read.
        QVERIFY(writeBytes(programRecords, "1+1=2\r\n2*3\r\n"));
        QVERIFY(writeBytes(otherRecords, "9-9=0\r\n"));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingDir.path()));
        // The working directory belongs to the whole process, and a failing check returns early,
        // so a guard sets it back. Being declared after the temporary folders, it runs before they
        // are removed.
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

        {
            Application app(programDir.path());
            app.mainWindow().show();
            app.startUp();
            QPlainTextEdit *history = app.mainWindow().historyBox();
            QCOMPARE(getText(history), u"1+1=2\r\n2*3\r\n"_s);

            history->setFocus();
            history->moveCursor(QTextCursor::Start);
            // Moves to the second line, which is not the last: the empty line after the final
            // break is. Enter therefore adds the result and no further break.
            QTest::keyClick(history, Qt::Key_Down);
            QTest::keyClick(history, Qt::Key_Return);
            QCOMPARE(getText(history), u"1+1=2\r\n2*3=6\r\n"_s);
            app.mainWindow().historyBox()->saveRecords();
            QCOMPARE(readBytes(programRecords), QByteArray("1+1=2\r\n2*3=6\r\n"));

            QTest::mouseClick(app.mainWindow().findChild<QPushButton *>(u"按钮5"_s),
                              Qt::LeftButton);
            // Ticked after the box was emptied and just before closing, so the close saves the
            // empty box over the two lines written above.
            app.settings().setSavesRecordsOnExit(true);
            app.mainWindow().close();
            QCOMPARE(readBytes(programRecords), QByteArray());
        }
        QCOMPARE(readBytes(otherRecords), QByteArray("9-9=0\r\n"));

        // A fresh start on the same folder must find the empty file and no recovery file; either
        // the old lines or recovered ones would show in the box.
        Application again(programDir.path());
        again.startUp();
        QCOMPARE(getText(again.mainWindow().historyBox()), QString());
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
