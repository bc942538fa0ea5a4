// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The expression box as a user drives it: keys in; text, colour, last result and history out.

#include "activation.h"
#include "amountcopy.h"
#include "appstate.h"
#include "controls.h"
#include "expressionentry.h"
#include "mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPalette>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTest>

using namespace controls;
using namespace Qt::StringLiterals;

namespace {

// What an input method sends: the text being composed, or the text it commits, in one piece and
// without key presses.
class InputMethodText : public QTestEvent
{
public:
    // The pointer returned is meant for QTestEventList::append(). The list owns its events and
    // deletes them, so nothing else may keep or free one.
    static InputMethodText *composing(const QString &text) { return new InputMethodText(text, {}); }
    static InputMethodText *committing(const QString &text)
    {
        return new InputMethodText({}, text);
    }

    // Sends one event with both strings, one of them empty. Composing text stays a preedit that is
    // not yet part of the box's text, while a commit string is inserted and ends the composition.
    // sendEvent() delivers before it returns, so the event can live on the stack.
    void simulate(QWidget *widget) override
    {
        QInputMethodEvent event(m_composing, {});
        event.setCommitString(m_committed);
        QCoreApplication::sendEvent(widget, &event);
    }
    // Copying a QTestEventList clones each event in it, and the tables below copy lists when they
    // pass them by value or store them in a row. A member added to this class has to survive this
    // copy.
    QTestEvent *clone() const override { return new InputMethodText(*this); }

private:
    InputMethodText(const QString &composing, const QString &committed)
        : m_composing(composing), m_committed(committed)
    {}
    QString m_composing;
    QString m_committed;
};

} // namespace

// Drives the expression box of a real main window and checks what it shows, remembers, logs and
// copies. Each test builds its own Fixture, so box, history and settings start afresh, while the
// clipboard is shared by the whole process. A slot whose name ends in _data fills the table that
// Qt Test feeds, row by row, to the slot of the same name. The column names there must match the
// strings in QFETCH and QTEST.
class TestExpressionEntry : public QObject
{
    Q_OBJECT

private:
    // The members are built in the order they are declared. The window is constructed from state
    // and settings, so they must stand above it; they are also destroyed after it.
    struct Fixture
    {
        AppState state;
        Settings settings;
        MainWindow window{state, settings};
        // The defaults give two decimal places and auto-clear on. The argument is an index, not a
        // number of places: index 1 rounds 2/3 to 0.67 and index 4 to 0.66667.
        Fixture(int placesIndex = 1, int autoClear = 1)
        {
            settings.setAutoClears(autoClear == 1);
            settings.setDecimalPlacesIndex(placesIndex);
            window.show();
            QVERIFY(activate(&window));
            // Comes after activation because a widget has the keyboard focus only while its window
            // is the active one.
            window.expressionBox()->setFocus();
        }
        QLineEdit *box() { return window.expressionBox(); }
        // Looks the button up by object name, not by its label. The result is null when no button
        // has that name.
        QPushButton *button(const char16_t *name)
        {
            return window.findChild<QPushButton *>(QString::fromUtf16(name));
        }
    };

    static QTestEventList typed(const QString &text)
    {
        QTestEventList events;
        events.addKeyClicks(text);
        return events;
    }

private Q_SLOTS:
    void initTestCase() { setUpApplicationLook(); }

    // Each row gives the auto-clear setting and the keys, then the four things keys() reads back:
    // text, colour, last result and history. A row starts from an empty box with no last result
    // and an empty history.
    void keys_data()
    {
        QTest::addColumn<int>("autoClear");
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("lastResult");
        QTest::addColumn<QString>("history");

        // Takes the list by value, so the Enter goes on a copy and a list such as shown7 can be
        // used again.
        const auto enter = [](QTestEventList events) {
            events.addKeyClick(Qt::Key_Return);
            return events;
        };
        // With auto-clear on, these keys leave "7" in the box in red, 7 as the last result and
        // "3+4=7" in the history. Rows that build on it must pass 1 for autoClear; with 0 the box
        // would hold "3+4=7" instead.
        const QTestEventList shown7 = enter(typed(QStringLiteral("3+4")));

        QTest::newRow("10/3 rounds to two places, red, logged")
            << 1 << enter(typed(QStringLiteral("10/3"))) << u"3.33"_s << red << u"3.33"_s
            << u"10/3=3.33\r\n"_s;
        QTest::newRow("5/2 is not padded with zeros")
            << 1 << enter(typed(QStringLiteral("5/2"))) << u"2.5"_s << red << u"2.5"_s
            << u"5/2=2.5\r\n"_s;
        {
            QTestEventList keys = shown7;
            // Shift arrives as a key press of its own before the "+". If the box took it for
            // input, the 7 would be gone by the time the operator came, and the second line could
            // not read 7+2=9.
            keys.addKeyPress(Qt::Key_Shift);
            keys.addKeyClicks(QStringLiteral("+2"));
            keys.addKeyRelease(Qt::Key_Shift);
            QTest::newRow("operator continues a shown result")
                << 1 << enter(keys) << u"9"_s << red << u"9"_s << u"3+4=7\r\n7+2=9\r\n"_s;
        }
        {
            QTestEventList keys = shown7;
            keys.addKeyClick(Qt::Key_5);
            QTest::newRow("digit-row key replaces a shown result")
                << 1 << keys << u"5"_s << blue << u"7"_s << u"3+4=7\r\n"_s;
        }
        {
            QTestEventList keys = shown7;
            // The same key code as in the row above; the keypad modifier alone makes the
            // difference between "5" and "75". In both rows the last result stays 7, since nothing
            // new has been evaluated.
            keys.addKeyClick(Qt::Key_5, Qt::KeypadModifier);
            QTest::newRow("numeric keypad digit continues a shown result")
                << 1 << keys << u"75"_s << blue << u"7"_s << u"3+4=7\r\n"_s;
        }
        {
            QTestEventList keys = shown7;
            // The first Enter empties the box instead of evaluating 7 again, so the history keeps
            // its single line. The text is then empty but still red, which tells this state from
            // an edit that leaves the box blue.
            keys.addKeyClick(Qt::Key_Return);
            keys.addKeyClick(Qt::Key_Return);
            QTest::newRow("Enter on a shown result empties the box, a second does nothing")
                << 1 << keys << QString() << red << u"7"_s << u"3+4=7\r\n"_s;
        }
        {
            // Shift, Ctrl or Alt alone wait for the key they go with: a shifted "(" after a
            // result starts a new expression, a shifted "+" continues it.
            QTestEventList keys = shown7;
            // The row stores a copy of the list as it is here, with Shift still down. The keys
            // added below go into the next row only.
            keys.addKeyPress(Qt::Key_Shift);
            QTest::newRow("Shift alone leaves a shown result to the key it goes with")
                << 1 << keys << u"7"_s << red << u"7"_s << u"3+4=7\r\n"_s;
            // Joined to the shown result this would read 7(1+1)*3. Starting anew gives 2*3=6, and
            // the logged line begins with the parenthesis.
            keys.addKeyClicks(u"(1+1)*3"_s);
            keys.addKeyRelease(Qt::Key_Shift);
            QTest::newRow("a shifted parenthesis after a result starts anew")
                << 1 << enter(keys) << u"6"_s << red << u"6"_s << u"3+4=7\r\n(1+1)*3=6\r\n"_s;
        }
        {
            QTestEventList keys = shown7;
            // Removes the one character of "7". The box turns blue because this is an edit, unlike
            // the Enter that clears a result and leaves it red.
            keys.addKeyClick(Qt::Key_Backspace);
            QTest::newRow("Backspace edits a shown result")
                << 1 << keys << QString() << blue << u"7"_s << u"3+4=7\r\n"_s;
        }
        {
            QTestEventList keys = typed(QStringLiteral("12"));
            // Puts the caret between 1 and 2, where an ordinary Delete would take the 2 and leave
            // "1". The row expects an empty box.
            keys.addKeyClick(Qt::Key_Left);
            keys.addKeyClick(Qt::Key_Delete);
            QTest::newRow("Delete empties the box whatever the caret")
                << 1 << keys << QString() << blue << QString() << QString();
            // Goes on from the row above. The emptying must be an undoable edit of the box, or
            // there would be nothing for Ctrl+Z to bring back.
            keys.addKeyClick(Qt::Key_Z, Qt::ControlModifier);
            QTest::newRow("Ctrl+Z after Delete brings the text back")
                << 1 << keys << u"12"_s << blue << QString() << QString();
        }
        QTest::newRow("a rejected expression changes nothing")
            << 1 << enter(typed(QStringLiteral("1+"))) << u"1+"_s << blue << QString() << QString();
        // Black is the colour before anything has been typed or shown, and an Enter that does
        // nothing must not change it.
        QTest::newRow("Enter on an empty box does nothing")
            << 1 << enter({}) << QString() << black << QString() << QString();
        {
            QTestEventList keys = enter(typed(QStringLiteral("1+2")));
            // Without auto-clear the box holds "1+2=3" after Enter. The digit is appended to that
            // text, giving "1+2=34", while the last result remains 3.
            keys.addKeyClick(Qt::Key_4);
            QTest::newRow("without auto-clear the formula stays and a digit continues it")
                << 0 << keys << u"1+2=34"_s << blue << u"3"_s << u"1+2=3\r\n"_s;
        }
        QTest::newRow("without auto-clear the result follows the expression in red")
            << 0 << enter(typed(QStringLiteral("1+2"))) << u"1+2=3"_s << red << u"3"_s
            << u"1+2=3\r\n"_s;

        // An input method delivers even digits and operators as committed text.
        const auto committed = [](QTestEventList events, const QString &text) {
            events.append(InputMethodText::committing(text));
            return events;
        };
        QTest::newRow("committed digit replaces a shown result")
            << 1 << committed(shown7, u"5"_s) << u"5"_s << blue << u"7"_s << u"3+4=7\r\n"_s;
        // The full-width digit counts as a digit when the box decides whether to replace the
        // result, yet it goes into the text as it was committed, not turned into "1".
        QTest::newRow("committed full-width digit replaces a shown result")
            << 1 << committed(shown7, u"１"_s) << u"１"_s << blue << u"7"_s << u"3+4=7\r\n"_s;
        {
            QTestEventList keys = shown7;
            // The composing event comes first and the commit of the same character follows. The
            // result gives way to the committed text, so the box ends with one "１" and not with
            // "7１".
            keys.append(InputMethodText::composing(u"１"_s));
            QTest::newRow("text being composed leaves a shown result as it is")
                << 1 << committed(keys, u"１"_s) << u"１"_s << blue << u"7"_s << u"3+4=7\r\n"_s;
        }
        QTest::newRow("committed operator continues a shown result")
            << 1 << enter(committed(committed(shown7, u"+"_s), u"2"_s)) << u"9"_s << red << u"9"_s
            << u"3+4=7\r\n7+2=9\r\n"_s;
        // A single committed digit replaces the result, as a typed one does. Two digits in one
        // commit do not count as that, so "12" is joined to the 7 and gives "712".
        QTest::newRow("committed digits are other text: a shown result continues")
            << 1 << committed(shown7, u"12"_s) << u"712"_s << blue << u"7"_s << u"3+4=7\r\n"_s;
        // After a shown result, what could only join it as a second operand (and so multiply
        // it) starts a new expression; an operator or a postfix still continues it.
        const struct
        {
            const char *tag;
            QString typed;
            // True sends the text as one commit, false as one key click per character. With clicks
            // the first character decides whether the result stays, and the rest follow it.
            bool committedText;
            QString text;
        } joins[] = {
            {"opening parenthesis starts anew", u"(1+1)*3"_s, false, u"(1+1)*3"_s},
            {"a letter starts anew", u"sin30"_s, false, u"sin30"_s},
            {"a decimal point starts anew", u".5"_s, false, u".5"_s},
            {"committed label starts anew", u"午饭：25+30"_s, true, u"午饭：25+30"_s},
            {"committed root sign starts anew", u"√16"_s, true, u"√16"_s},
            {"committed π starts anew", u"π"_s, true, u"π"_s},
            {"committed full-width parenthesis starts anew", u"（2）"_s, true, u"（2）"_s},
            {"minus continues", u"-1"_s, false, u"7-1"_s},
            {"power continues", u"^2"_s, false, u"7^2"_s},
            {"committed full-width times continues", u"×2"_s, true, u"7×2"_s},
            {"percent continues", u"%"_s, false, u"7%"_s},
        };
        // None of these rows presses Enter at the end. The text is therefore blue, the last result
        // is still 7 and the history holds only the line of shown7.
        for (const auto &row : joins) {
            QTest::newRow(row.tag) << 1
                                   << (row.committedText ? committed(shown7, row.typed)
                                                         : [&] {
                                                               QTestEventList keys = shown7;
                                                               keys.addKeyClicks(row.typed);
                                                               return keys;
                                                           }())
                                   << row.text << blue << u"7"_s << u"3+4=7\r\n"_s;
        }
        // 万 is ten thousand, so 3.5万 is 35000 and twice that is 70000. The log keeps the amount as
        // it was entered.
        QTest::newRow("an amount in 万, committed by an input method")
            << 1 << enter(committed({}, u"3.5万*2"_s)) << u"70000"_s << red << u"70000"_s
            << u"3.5万*2=70000\r\n"_s;
        // max(1,234) is 234 and round(2.675,2) is 2.68, so the difference is 231.32. Read as a
        // grouped number, 1,234 would make the first part 1234. The row also pins the rounding of
        // a half: 2.675 held as a binary double lies just below the half and would round to 2.67,
        // giving 231.33.
        QTest::newRow("a comma between max's arguments groups nothing")
            << 1 << enter(typed(QStringLiteral("max(1,234)-round(2.675,2)"))) << u"231.32"_s << red
            << u"231.32"_s << u"max(1,234)-round(2.675,2)=231.32\r\n"_s;
        QTest::newRow("committed text turns a black box blue")
            << 1 << committed({}, u"（"_s) << u"（"_s << blue << QString() << QString();
        // -0.004 rounds to zero at two places, and the zero is shown and logged without a minus
        // sign.
        QTest::newRow("a negative result rounds and continues")
            << 1 << enter(typed(QStringLiteral("-0.004*1"))) << u"0"_s << red << u"0"_s
            << u"-0.004*1=0\r\n"_s;
    }

    // Sends the row's events to the box in order, always with two decimal places, and then
    // compares the state they leave. The colour is checked with the text because red and blue tell
    // a shown result from input.
    void keys()
    {
        QFETCH(int, autoClear);
        QFETCH(QTestEventList, keys);
        Fixture f(1, autoClear);
        keys.simulate(f.box());
        QTEST(getText(f.box()), "text");
        QTEST(getTextColour(f.box()), "colour");
        QTEST(f.window.expressionBox()->lastResult(), "lastResult");
        QTEST(getText(f.window.historyBox()), "history");
    }

    void blueLastResultIsEvaluatedAgain()
    {
        Fixture f;
        QTest::keyClicks(f.box(), QStringLiteral("3+4"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        // Puts the last result into the box as input. The text is "7" before and after, but it is
        // now blue, so the next Enter evaluates it and logs "7=7" where a red 7 would just be
        // cleared.
        QTest::mouseClick(f.button(u"按钮1"), Qt::LeftButton);
        QCOMPARE(getText(f.box()), u"7"_s);
        QCOMPARE(getTextColour(f.box()), blue);
        QTest::keyClick(f.box(), Qt::Key_Return);
        QCOMPARE(getText(f.window.historyBox()), u"3+4=7\r\n7=7\r\n"_s);
        QCOMPARE(getTextColour(f.box()), red);
    }

    // Whether the box shows the last result is the box's own state, not the colour it is painted
    // in: a palette from the desktop or a skin changes neither what a digit nor what Enter does.
    void shownResultDoesNotDependOnThePaintedColour_data()
    {
        QTest::addColumn<QTestEventList>("keys");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("history");
        QTestEventList digit;
        digit.addKeyClick(Qt::Key_5);
        QTestEventList enter;
        enter.addKeyClick(Qt::Key_Return);
        QTest::newRow("a digit replaces the result") << digit << u"5"_s << u"3+4=7\r\n"_s;
        QTest::newRow("Enter clears it, logging nothing") << enter << QString() << u"3+4=7\r\n"_s;
    }

    void shownResultDoesNotDependOnThePaintedColour()
    {
        QFETCH(QTestEventList, keys);
        Fixture f;
        QTest::keyClicks(f.box(), QStringLiteral("3+4"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        // Without a shown result to begin with, the rows would prove nothing about the repaint
        // that follows.
        QVERIFY(f.window.expressionBox()->showsLastResult());
        QPalette palette = f.box()->palette();
        // Only the text colour changes, after the result is shown and before the keys are sent, so
        // the keys meet a shown result in a foreign colour.
        palette.setColor(QPalette::Text, QColor(0x80, 0, 0));
        f.box()->setPalette(palette);
        keys.simulate(f.box());
        QTEST(getText(f.box()), "text");
        QTEST(getText(f.window.historyBox()), "history");
    }

    // A paste after a shown result follows the same rule as typing, whether by key or by menu.
    void pasteAfterAShownResult_data()
    {
        QTest::addColumn<QString>("clipboard");
        QTest::addColumn<bool>("byMenu");
        QTest::addColumn<QString>("text");
        QTest::newRow("a label, by Ctrl+V") << u"午饭：25+30"_s << false << u"午饭：25+30"_s;
        QTest::newRow("a parenthesis, by the menu") << u"(1+1)*3"_s << true << u"(1+1)*3"_s;
        QTest::newRow("an operator, by Ctrl+V") << u"*2"_s << false << u"7*2"_s;
        QTest::newRow("an operator, by the menu") << u"+1"_s << true << u"7+1"_s;
    }

    void pasteAfterAShownResult()
    {
        QFETCH(QString, clipboard);
        QFETCH(bool, byMenu);
        Fixture f;
        QTest::keyClicks(f.box(), QStringLiteral("3+4"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        // Set after the Enter, because an evaluation can itself write to the clipboard, as
        // clipboard() below checks.
        QGuiApplication::clipboard()->setText(clipboard);
        if (byMenu) {
            // Stands in for a right click on the box. The menu may open later from the event loop,
            // so the next line waits for it; the cast is null while no menu is the active popup.
            Q_EMIT f.box()->customContextMenuRequested(QPoint(5, 5));
            QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
            auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
            // A failing check below returns from the test early. The guard still closes the menu,
            // so that no popup stays open over the tests that follow.
            const auto closeMenu = qScopeGuard([menu] { menu->close(); });
            QAction *paste = amountcopy::standardAction(menu, u"edit-paste", QKeySequence::Paste);
            QVERIFY(paste);
            paste->trigger();
        } else {
            QTest::keyClick(f.box(), Qt::Key_V, Qt::ControlModifier);
        }
        QTEST(getText(f.box()), "text");
    }

    // A refused expression stays in the box, and a short note under it says why.
    void refusalSaysWhy_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("note");
        QTest::newRow("division by zero") << u"2/0"_s << u"除数为0"_s;
        QTest::newRow("an unknown name") << u"房租*12"_s << u"未知名称：房租"_s;
        // Characters are counted from 1: in "1+*2" the "*" is the third.
        QTest::newRow("a character out of place") << u"1+*2"_s << u"第 3 个字符处有误"_s;
        QTest::newRow("outside the domain") << u"√-1"_s << u"超出定义域"_s;
    }

    void refusalSaysWhy()
    {
        QFETCH(QString, expression);
        Fixture f;
        // Inserts the whole text as one edit, so the Chinese name and the root sign need no key
        // clicks.
        f.box()->insert(expression);
        QTest::keyClick(f.box(), Qt::Key_Return);
        QCOMPARE(getText(f.box()), expression);
        QCOMPARE(getText(f.window.historyBox()), QString());
        QLabel *note = f.window.findChild<QLabel *>(u"状态提示"_s);
        QVERIFY(note);
        QTEST(note->text(), "note");
    }

    // ans in the expression box is the last result; a closing "=" is no refusal.
    void ansAndAClosingEquals()
    {
        Fixture f;
        QTest::keyClicks(f.box(), QStringLiteral("25+30="));
        QTest::keyClick(f.box(), Qt::Key_Return);
        QCOMPARE(getText(f.box()), u"55"_s);
        // The box shows 55 as a result here. Emptying it by hand makes "ans*2" a new expression,
        // while the last result behind ans stays 55, and 55*2 is 110.
        setText(f.box(), QString());
        QTest::keyClicks(f.box(), QStringLiteral("ans*2"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        QCOMPARE(getText(f.box()), u"110"_s);
        QCOMPARE(getText(f.window.historyBox()), u"25+30=55\r\nans*2=110\r\n"_s);
    }

    // The line an evaluation logs starts a line of its own, also after a last history line that
    // has no line break (one Enter refused, or one the user is still typing).
    void loggedLineStartsItsOwnLine_data()
    {
        QTest::addColumn<QString>("history");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty box") << QString() << u"1+1=2\r\n"_s;
        QTest::newRow("after a line break") << u"2+2=4\r\n"_s << u"2+2=4\r\n1+1=2\r\n"_s;
        QTest::newRow("after a refused line") << u"1/0"_s << u"1/0\r\n1+1=2\r\n"_s;
        QTest::newRow("after an unfinished line")
            << u"房租：3000=3000\r\n水电："_s << u"房租：3000=3000\r\n水电：\r\n1+1=2\r\n"_s;
    }

    void loggedLineStartsItsOwnLine()
    {
        QFETCH(QString, history);
        Fixture f;
        setText(f.window.historyBox(), history);
        QTest::keyClicks(f.box(), QStringLiteral("1+1"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        QTEST(getText(f.window.historyBox()), "expected");
    }

    void placesAreReadAtEachEvaluation()
    {
        Fixture f(1);
        QTest::keyClicks(f.box(), QStringLiteral("2/3"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        // Changed straight in the settings, with the window already open. The second "2/3" needs
        // no clearing first, because its 2 replaces the shown 0.67.
        f.settings.setDecimalPlacesIndex(4);
        QTest::keyClicks(f.box(), QStringLiteral("2/3"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        QCOMPARE(getText(f.window.historyBox()), u"2/3=0.67\r\n2/3=0.66667\r\n"_s);
    }

    void longPasteIsEvaluatedWhole()
    {
        Fixture f;
        // 50000 times "1+" and a final 1 make 100001 characters with the value 50001. A QLineEdit
        // holds 32767 characters unless told otherwise, so the size is checked before Enter to
        // tell a cut text from a wrong sum.
        const QString expression = QStringLiteral("1+").repeated(50000) + u'1';
        setText(f.box(), expression);
        QCOMPARE(getText(f.box()).size(), expression.size());
        QTest::keyClick(f.box(), Qt::Key_Return);
        QCOMPARE(f.window.expressionBox()->lastResult(), u"50001"_s);
    }

    void buttons()
    {
        Fixture f;
        QTest::keyClicks(f.box(), QStringLiteral("12"));
        QTest::mouseClick(f.button(u"按钮2"), Qt::LeftButton); // cache
        QCOMPARE(f.window.expressionBox()->cachedText(), u"12"_s);
        QCOMPARE(getText(f.window.expressionBox()->cacheBox()), u"12"_s);
        QCOMPARE(getText(f.box()), u"12"_s);
        // The cached text and the text in the cache box are two things. The box now reads 99, yet
        // 按钮3 below still gives 12.
        setText(f.window.expressionBox()->cacheBox(),
                QStringLiteral("99")); // typed by hand: not cached
        QTest::keyClicks(f.box(), QStringLiteral("+1"));
        QTest::keyClick(f.box(), Qt::Key_Return);              // shows 13
        QTest::mouseClick(f.button(u"按钮3"), Qt::LeftButton); // cached text replaces it
        QCOMPARE(getText(f.box()), u"12"_s);
        QCOMPARE(getTextColour(f.box()), blue);
        QTest::mouseClick(f.button(u"按钮3"), Qt::LeftButton); // and then appends
        QCOMPARE(getText(f.box()), u"1212"_s);
        QTest::mouseClick(f.button(u"按钮1"), Qt::LeftButton); // last result appended
        QCOMPARE(getText(f.box()), u"121213"_s);
        // Evaluates 121213, so the box shows a red result when 按钮4 empties it; the colour check
        // below depends on that.
        QTest::keyClick(f.box(), Qt::Key_Return);
        QTest::mouseClick(f.button(u"按钮4"), Qt::LeftButton); // C keeps the colour
        QCOMPARE(getText(f.box()), QString());
        QCOMPARE(getTextColour(f.box()), red);
        QTRY_VERIFY(f.box()->hasFocus());
    }

    void clipboard_data()
    {
        QTest::addColumn<bool>("copyResult");
        QTest::addColumn<bool>("copyFormula");
        QTest::addColumn<QString>("clipboard");
        QTest::newRow("neither") << false << false << u"untouched"_s;
        QTest::newRow("result") << true << false << u"3.33"_s;
        QTest::newRow("formula") << false << true << u"10/3=3.33"_s;
        QTest::newRow("both: the formula wins") << true << true << u"10/3=3.33"_s;
    }

    void clipboard()
    {
        QFETCH(bool, copyResult);
        QFETCH(bool, copyFormula);
        Fixture f;
        // A known text lets the row with both settings off show that the evaluation wrote nothing,
        // whatever an earlier test left on the clipboard.
        QGuiApplication::clipboard()->setText(QStringLiteral("untouched"));
        f.settings.setCopiesResult(copyResult);
        f.settings.setCopiesFormula(copyFormula);
        QTest::keyClicks(f.box(), QStringLiteral("10/3"));
        QTest::keyClick(f.box(), Qt::Key_Return);
        QTEST(QGuiApplication::clipboard()->text(), "clipboard");
    }
};

QTEST_MAIN(TestExpressionEntry)
#include "tst_expressionentry.moc"
