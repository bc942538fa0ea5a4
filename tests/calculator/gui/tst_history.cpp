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
#include "testfiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QLockFile>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

using namespace controls;
using namespace Qt::StringLiterals;
using testfiles::readBytes;
using testfiles::recordsName;
using testfiles::writeBytes;

class TestHistory : public QObject
{
    Q_OBJECT

private:
    struct Fixture
    {
        QTemporaryDir dir;
        AppState state;
        MainWindow window{state};
        explicit Fixture(int autoClear = 1)
        {
            state.recordsFile.path = dir.filePath(recordsName);
            state.autoClear = autoClear;
            window.settingsView().decimalPlacesList()->setCurrentIndex(1); // "2" places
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

    void enter_data()
    {
        QTest::addColumn<int>("autoClear");
        QTest::addColumn<QString>("history");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("historyAfter");
        QTest::addColumn<int>("caret"); // counting each line break as two characters
        QTest::addColumn<QString>("expression");
        QTest::addColumn<int>("colour");
        QTest::addColumn<QString>("lastResult");

        // The keys start with the caret at the end of the text; Enter closes every sequence.
        struct Press
        {
            Qt::Key key;
            Qt::KeyboardModifiers modifiers = Qt::NoModifier;
        };
        const auto keys = [](std::initializer_list<Press> moves, const QString &typed = {}) {
            QTestEventList events;
            for (const Press &press : moves)
                events.addKeyClick(press.key, press.modifiers);
            events.addKeyClicks(typed);
            events.addKeyClick(Qt::Key_Return);
            return events;
        };
        const Press top{Qt::Key_Home, Qt::ControlModifier};
        const auto enterWith = [](Qt::Key key, Qt::KeyboardModifiers modifiers) {
            QTestEventList events;
            events.addKeyClick(key, modifiers);
            return events;
        };

        QTest::newRow("typed on the last line after existing history")
            << 1 << u"1+2=3\r\n"_s << keys({}, u"4*5"_s) << u"1+2=3\r\n4*5=20\r\n"_s << 15
            << u"20"_s << red << u"20"_s;
        QTest::newRow("an empty last line gets a line break only")
            << 1 << u"1+2=3\r\n"_s << keys({}) << u"1+2=3\r\n\r\n"_s << 9 << u"old"_s << blue
            << QString();
        QTest::newRow("an empty box gets a line break only")
            << 1 << QString() << keys({}) << u"\r\n"_s << 2 << u"old"_s << blue << QString();
        QTest::newRow("first of several lines: the result stays on its line")
            << 1 << u"5+5\r\n1+1=2\r\n"_s << keys({top}) << u"5+5=10\r\n1+1=2\r\n"_s << 6 << u"10"_s
            << red << u"10"_s;
        QTest::newRow("end of a middle line, where line breaks count twice")
            << 1 << u"1\r\n2+2\r\n3"_s << keys({top, {Qt::Key_Down}, {Qt::Key_End}})
            << u"1\r\n2+2=4\r\n3"_s << 8 << u"4"_s << red << u"4"_s;
        QTest::newRow("an earlier line changed: its old result replaced, no line added")
            << 1 << u"1+5=2\r\n2+2=4\r\n3+3=6\r\n"_s << keys({top, {Qt::Key_End}})
            << u"1+5=6\r\n2+2=4\r\n3+3=6\r\n"_s << 5 << u"6"_s << red << u"6"_s;
        QTest::newRow("a name from a label above")
            << 1 << u"房租：3000=3000\r\n全年：房租*12"_s << keys({})
            << u"房租：3000=3000\r\n全年：房租*12=36000\r\n"_s << 30 << u"36000"_s << red
            << u"36000"_s;
        QTest::newRow("mid-line: the whole line, rounded, and the break at the end")
            << 1 << u"1+2=3\r\n10/3"_s << keys({{Qt::Key_Left}, {Qt::Key_Left}})
            << u"1+2=3\r\n10/3=3.33\r\n"_s << 18 << u"3.33"_s << red << u"3.33"_s;
        QTest::newRow("a selection counts from where it begins")
            << 1 << u"1+1\r\n2+2"_s << keys({top, {Qt::Key_Down, Qt::ShiftModifier}})
            << u"1+1=2\r\n2+2"_s << 5 << u"2"_s << red << u"2"_s;
        QTest::newRow("a line that already holds a result is evaluated again")
            << 1 << u"7*6=41"_s << keys({}) << u"7*6=42\r\n"_s << 8 << u"42"_s << red << u"42"_s;
        QTest::newRow("a refused line stays whole, the caret where it was")
            << 1 << u"1+*2"_s << keys({{Qt::Key_Left}, {Qt::Key_Left}}) << u"1+*2"_s << 2
            << u"old"_s << blue << QString();
        QTest::newRow("a refused last line gets no line break")
            << 1 << u"1+1=2\r\n2/0"_s << keys({}) << u"1+1=2\r\n2/0"_s << 10 << u"old"_s << blue
            << QString();
        QTest::newRow("the result stands alone in red even without auto-clear")
            << 0 << u"3*3"_s << keys({}) << u"3*3=9\r\n"_s << 7 << u"9"_s << red << u"9"_s;
        QTest::newRow("keypad Enter")
            << 1 << u"2*3"_s << enterWith(Qt::Key_Enter, Qt::KeypadModifier) << u"2*3=6\r\n"_s << 7
            << u"6"_s << red << u"6"_s;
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
        setText(f.window.expressionBox(), u"old"_s);
        setTextColour(f.window.expressionBox(), blue);
        setText(f.history(), history);
        f.history()->moveCursor(QTextCursor::End);

        keys.simulate(f.history());

        QTEST(getText(f.history()), "historyAfter");
        QTEST(getSelectionStart(f.history()), "caret");
        QTEST(getText(f.window.expressionBox()), "expression");
        QTEST(getTextColour(f.window.expressionBox()), "colour");
        QTEST(f.window.expressionBox()->lastResult(), "lastResult");
        QVERIFY(f.history()->hasFocus());
    }

    void formulaOnTheClipboardIsTheLine()
    {
        Fixture f;
        f.window.settingsView().copyFormulaBox()->setChecked(true);
        setText(f.history(), u"5+5\r\n1+1=2\r\n"_s);
        f.history()->moveCursor(QTextCursor::Start);
        QTest::keyClick(f.history(), Qt::Key_Return);
        QCOMPARE(QGuiApplication::clipboard()->text(), u"5+5=10"_s);
    }

    void clearEmptiesTheBoxOnly()
    {
        Fixture f;
        QVERIFY(writeBytes(f.recordsPath(), "1+1=2\r\n"));
        setText(f.history(), u"1+1=2\r\n2+2=4\r\n"_s);
        f.click(u"按钮5");
        QCOMPARE(getText(f.history()), QString());
        QVERIFY(f.window.expressionBox()->hasFocus());
        QCOMPARE(readBytes(f.recordsPath()), QByteArray("1+1=2\r\n"));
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
        QTest::addColumn<int>("lines");
        QTest::addColumn<QByteArray>("savedAgain");
        const QByteArray gbk("10/3=3.33\r\n\xC5\xE4\xD6\xC3\r\n");
        QTest::newRow("GBK with CR LF comes back byte for byte")
            << gbk << u"10/3=3.33\r\n配置\r\n"_s << 3 << gbk;
        const QByteArray outside("\x94\x39\xFC\x36=1\r\n");
        QTest::newRow("a character outside GBK comes back byte for byte")
            << outside << u"😀=1\r\n"_s << 2 << outside;
        QTest::newRow("LF-only line ends become lines")
            << QByteArray("1+1=2\n2+2=4\n") << u"1+1=2\r\n2+2=4\r\n"_s << 3
            << QByteArray("1+1=2\r\n2+2=4\r\n");
        QTest::newRow("the text ends at a zero byte")
            << QByteArray("1+1=2\r\n") + '\0' + QByteArray("tail\r\n") << u"1+1=2\r\n"_s << 2
            << QByteArray("1+1=2\r\n");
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
        setText(f.history(), u"held before loading\r\n"_s);

        f.window.historyBox()->loadRecords();
        QTEST(getText(f.history()), "history");
        QTEST(lineCount(f.history()), "lines");

        f.window.historyBox()->saveRecords();
        QTEST(readBytes(f.recordsPath()), "savedAgain");
    }

    // Another copy holding the save lock for longer than a save waits for it (a copy that hangs)
    // does not cost this copy its work: after waiting, the save goes ahead without the lock,
    // and leaves the other copy's lock alone.
    void savesWithoutTheLockAfterWaiting()
    {
        Fixture f;
        QVERIFY(writeBytes(f.recordsPath(), "1+1=2\r\n"));
        f.window.historyBox()->loadRecords();
        QLockFile held(f.dir.filePath(u".kestrum-calc-计算记录.txt.lock"_s));
        QVERIFY(held.tryLock(0));
        appendText(f.history(), u"2+2=4\r\n"_s);
        f.window.historyBox()->saveRecords();
        QCOMPARE(readBytes(f.recordsPath()), QByteArray("1+1=2\r\n2+2=4\r\n"));
        QVERIFY(QFileInfo::exists(held.fileName()));
    }

    // Started from another working directory, the program shows and saves the records of its
    // own directory; clearing and closing with 选择框6 ticked leaves an empty file there.
    void recordsLiveInTheProgramsDirectory()
    {
        QTemporaryDir programDir;
        QTemporaryDir workingDir;
        const QString programRecords = QDir(programDir.path()).filePath(recordsName);
        const QString otherRecords = QDir(workingDir.path()).filePath(recordsName);
        QVERIFY(writeBytes(programRecords, "1+1=2\r\n2*3\r\n"));
        QVERIFY(writeBytes(otherRecords, "9-9=0\r\n"));
        const QString previous = QDir::currentPath();
        QVERIFY(QDir::setCurrent(workingDir.path()));
        const auto restore = qScopeGuard([&] { QDir::setCurrent(previous); });

        {
            Application app(programDir.path());
            app.mainWindow().show();
            app.startUp();
            QPlainTextEdit *history = app.mainWindow().historyBox();
            QCOMPARE(getText(history), u"1+1=2\r\n2*3\r\n"_s);

            history->setFocus();
            history->moveCursor(QTextCursor::Start);
            QTest::keyClick(history, Qt::Key_Down);
            QTest::keyClick(history, Qt::Key_Return);
            QCOMPARE(getText(history), u"1+1=2\r\n2*3=6\r\n"_s);
            app.mainWindow().historyBox()->saveRecords();
            QCOMPARE(readBytes(programRecords), QByteArray("1+1=2\r\n2*3=6\r\n"));

            QTest::mouseClick(app.mainWindow().findChild<QPushButton *>(u"按钮5"_s),
                              Qt::LeftButton);
            app.mainWindow().settingsView().saveRecordsOnExitBox()->setChecked(true);
            app.mainWindow().close();
            QCOMPARE(readBytes(programRecords), QByteArray());
        }
        QCOMPARE(readBytes(otherRecords), QByteArray("9-9=0\r\n"));

        Application again(programDir.path());
        again.startUp();
        QCOMPARE(getText(again.mainWindow().historyBox()), QString());
    }
};

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
