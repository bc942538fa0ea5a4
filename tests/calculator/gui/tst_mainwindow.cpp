// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The main window as laid out and navigated: controls, layout margins by skin, toolbar, help.

#include "activation.h"
#include "appstate.h"
#include "controls.h"
#include "mainwindow.h"
#include "tabcontrol.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace controls;
using namespace Qt::StringLiterals;

// Drives a real main window through Qt Test and checks what a user would see and operate. Each
// test builds a window from its own AppState and Settings, so a skin or page chosen in one test
// cannot leak into the next. Designed values are compared on a window that is not opened, while
// layout, focus and navigation are checked after open(), once the window is exposed. Widgets are
// reached by object name or through the window's accessors, which makes the object names part of
// what these tests depend on.
class TestMainWindow : public QObject
{
    Q_OBJECT

private:
    // The rectangle is relative to the widget's parent, not to the screen. findChild returns null
    // for a name that does not exist and the result is dereferenced at once, so a renamed control
    // crashes the test here instead of failing a comparison.
    static QRect geometryOf(MainWindow &window, const QString &name)
    {
        return window.findChild<QWidget *>(name)->geometry();
    }

    // The index counts separators too, because actions() lists them beside the items: the second
    // button has index 2, not 1. The click goes to the widget the toolbar made for the action, so
    // it takes the same path as a user's mouse.
    static void clickToolbarItem(MainWindow &window, int index)
    {
        QAction *action = window.toolbar()->actions().at(index);
        QTest::mouseClick(window.toolbar()->widgetForAction(action), Qt::LeftButton);
    }

private Q_SLOTS:
    // Qt Test runs this once before the first test function, so each window in the tests is built
    // after the application's look is set.
    void initTestCase() { setUpApplicationLook(); }

    void controlsStandWhereDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("geometry");
        QTest::addColumn<QString>("caption");
        QTest::newRow("上次结果") << u"按钮1"_s << QRect(2, 55, 59, 24) << u"上次结果"_s;
        QTest::newRow("缓存") << u"按钮2"_s << QRect(63, 55, 34, 24) << u"缓存"_s;
        QTest::newRow("up arrow") << u"按钮3"_s << QRect(178, 55, 21, 24) << u"↑"_s;
        QTest::newRow("C") << u"按钮4"_s << QRect(201, 55, 28, 24) << u"C"_s;
        QTest::newRow("清空") << u"按钮5"_s << QRect(229, 55, 35, 24) << u"清空"_s;
        QTest::newRow("保存") << u"按钮6"_s << QRect(265, 55, 37, 24) << u"保存"_s;
        QTest::newRow("font button")
            << u"字体设置按钮"_s << QRect(104, 224, 108, 24) << u"记录窗口字体设置"_s;
        QTest::newRow("save settings") << u"保存按钮"_s << QRect(104, 254, 72, 27) << u"保存设置"_s;
    }

    void controlsStandWhereDesigned()
    {
        QFETCH(QString, name);
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        auto *button = window.findChild<QPushButton *>(name);
        // Stops the row if the name is missing or belongs to another kind of widget, before the
        // pointer is used below.
        QVERIFY(button);
        QTEST(button->geometry(), "geometry");
        QTEST(button->text(), "caption");
    }

    void designedFontsAndColours()
    {
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        QCOMPARE(window.expressionBox()->font().pixelSize(), 19);
        QCOMPARE(window.expressionBox()->font().weight(), QFont::Bold);
        QCOMPARE(getFontSize(window.historyBox()), 14);
        QCOMPARE(getFontFace(window.historyBox()), u"宋体"_s);
        QCOMPARE(window.helpBox()->font().pixelSize(), 12);
        QCOMPARE(getTextColour(window.expressionBox()), black);
        QCOMPARE(getTextColour(window.historyBox()), black);
        QVERIFY(window.settingsView().autoClearBox()->isChecked());
        // isHidden() is true only for a widget that was hidden explicitly. isVisible() would prove
        // nothing here, as it is false for each child of a window that has not been shown.
        QVERIFY(window.settingsView().autoClearBox()->isHidden());
    }

    void layoutBySkin_data()
    {
        QTest::addColumn<int>("skin");
        QTest::addColumn<QRect>("expressionBox");
        QTest::addColumn<QRect>("historyBox");
        QTest::addColumn<QRect>("helpBox");
        QTest::addColumn<QRect>("tabs");
        // The columns show the margins each skin leaves inside the 312 by 330 window. The history
        // box is 307 wide with skin 0, 310 with skin 1 and 299 with skin 2, which is 5, 2 and 13
        // less than the window.
        QTest::newRow("无") << 0 << QRect(0, 21, 312, 32) << QRect(0, 81, 307, 218)
                            << QRect(0, 22, 307, 275) << QRect(0, 0, 312, 330);
        QTest::newRow("蓝") << 1 << QRect(0, 21, 312, 32) << QRect(0, 81, 310, 222)
                            << QRect(0, 22, 310, 280) << QRect(0, 0, 312, 330);
        QTest::newRow("银") << 2 << QRect(0, 21, 312, 32) << QRect(0, 81, 299, 216)
                            << QRect(0, 22, 299, 272) << QRect(0, 0, 312, 330);
        // With no skin chosen nothing moves: the designed geometry stays.
        QTest::newRow("none") << -1 << QRect(0, 21, 304, 32) << QRect(0, 81, 304, 218)
                              << QRect(2, 22, 304, 266) << QRect(0, 0, 424, 336);
    }

    void layoutBySkin()
    {
        QFETCH(int, skin);
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        // The skin has to be set before open(), since a later change is not laid out until the
        // window is resized, as newSkinShowsAtNextResize() shows.
        settings.setSkinIndex(skin);
        window.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const Bounds bounds = getBounds(&window);
        QCOMPARE(QRect(bounds.left, bounds.top, bounds.width, bounds.height),
                 QRect(50, 50, 312, 330));
        QTEST(geometryOf(window, u"编辑框1"_s), "expressionBox");
        QTEST(geometryOf(window, u"编辑框2"_s), "historyBox");
        QTEST(geometryOf(window, u"编辑框4"_s), "helpBox");
        QTEST(geometryOf(window, u"选择夹1"_s), "tabs");
        // Without a skin the designed geometry stays, so the drawn line and the toolbar are not
        // expected to span the window's 312 pixels.
        if (skin >= 0) {
            QCOMPARE(geometryOf(window, u"按钮7"_s), QRect(0, 19, 312, 3));
            QCOMPARE(window.toolbar()->geometry().width(), 312);
        }
    }

    void newSkinShowsAtNextResize()
    {
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        settings.setSkinIndex(0);
        window.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        settings.setSkinIndex(2);
        // Still the geometry of skin 0, although the settings already hold skin 2.
        QCOMPARE(geometryOf(window, u"编辑框2"_s), QRect(0, 81, 307, 218));
        moveControl(&window, {}, {}, 400, 400);
        // The new size shows that skin 2 is now in use: its margins are 13 and 114, giving 400 -
        // 13 = 387 and 400 - 114 = 286. Skin 0 would have given 395 by 288.
        QCOMPARE(geometryOf(window, u"编辑框2"_s), QRect(0, 81, 387, 286));
    }

    void toolbarNavigation()
    {
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        window.open();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Keyboard focus is given only inside an active window, so without this the hasFocus()
        // checks below could not succeed.
        QVERIFY(activate(&window));
        QSignalSpy keypadRequests(&window, &MainWindow::keypadToggleRequested);

        const QStringList captions = [&] {
            QStringList list;
            for (QAction *action : window.toolbar()->actions())
                list << (action->isSeparator() ? u"|"_s : action->text());
            return list;
        }();
        QCOMPARE(captions, (QStringList{u"计算   "_s, u"|"_s, u"设置   "_s, u"|"_s, u"帮助   "_s,
                                        u"|"_s, u"键盘   "_s}));

        clickToolbarItem(window, 2);
        QCOMPARE(window.tabControl()->currentIndex(), 1);
        // Focus may arrive after the click has returned, so this check runs the event loop and
        // retries until it holds or times out.
        QTRY_VERIFY(window.settingsView().decimalPlacesList()->hasFocus());
        clickToolbarItem(window, 4);
        QCOMPARE(window.tabControl()->currentIndex(), 2);
        QVERIFY(window.settingsView()
                    .decimalPlacesList()
                    ->hasFocus()); // "帮助" leaves the focus as it was
        clickToolbarItem(window, 6);
        QCOMPARE(window.tabControl()->currentIndex(), 2); // the keypad item keeps the page
        QCOMPARE(keypadRequests.count(), 1);
        clickToolbarItem(window, 0);
        QCOMPARE(window.tabControl()->currentIndex(), 0);
        QTRY_VERIFY(window.expressionBox()->hasFocus());
        // Clicks on separators must change nothing: page 0, chosen just before, has to stay.
        for (int separator : {1, 3, 5})
            clickToolbarItem(window, separator);
        QCOMPARE(window.tabControl()->currentIndex(), 0);
    }

    void everyControlHasAName()
    {
        // A screen reader names a control by its caption, and a box or list without one by the
        // name it is given.
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        const QWidget *rule = window.findChild<QWidget *>(u"按钮7"_s); // a drawn line
        // findChildren() searches the whole tree, so controls on pages that are not showing are
        // checked as well. The first nameless control ends the test, and its object name is
        // printed as the message.
        for (QWidget *control : window.findChildren<QWidget *>()) {
            const bool operated =
                qobject_cast<QAbstractButton *>(control) || qobject_cast<QLineEdit *>(control) ||
                qobject_cast<QPlainTextEdit *>(control) || qobject_cast<QComboBox *>(control);
            // Qt's own parts (the toolbar's overflow button) are named by Qt.
            if (!operated || control == rule || control->objectName().startsWith(u"qt_"_s))
                continue;
            const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
            QVERIFY2(accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty(),
                     qPrintable(control->objectName()));
        }
    }

    void helpBoxIsReadOnly()
    {
        AppState state;
        Settings settings;
        MainWindow window(state, settings);
        window.open();
        QPlainTextEdit *help = window.helpBox();
        const QString before = getText(help);
        QVERIFY(before.startsWith(u"1.2更新：\r\n1、解决计算器超出屏幕无法显示问题。\r\n"_s));
        QVERIFY(before.contains(u"\r\n\r\n免责声明：\r\n\r\n3、本程序初出江湖"_s));
        window.onToolbarClicked(MainWindow::ToolbarItem::Help);
        help->setFocus();
        // The keys are chosen so that an editable box would end up changed: Backspace would undo
        // Return, but "abc" would remain. The comparison comes after leaving the page and
        // returning, so a change made by navigation is caught too.
        QTest::keyClicks(help, u"abc"_s);
        QTest::keyClick(help, Qt::Key_Return);
        QTest::keyClick(help, Qt::Key_Backspace);
        window.onToolbarClicked(MainWindow::ToolbarItem::Calculation);
        window.onToolbarClicked(MainWindow::ToolbarItem::Help);
        QCOMPARE(getText(help), before);
    }
};

// Creates the QApplication that widgets need, then runs the slots. The moc include after it is
// required because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
