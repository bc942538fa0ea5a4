// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keypadfixture.h"

#include "appstate.h"
#include "mainwindow.h"
#include "tabcontrol.h"
#include "testfiles.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QLineEdit>
#include <QRect>

using namespace Qt::StringLiterals;

// The coordinates in these tests rest on one sum: the main window's frame is 312 wide, so with its
// left at 100 its right edge is at 412. A docked keypad has its left on that edge and its top
// level with the main window's. A change to the main window's width moves nearly every expected
// number here.
class TestKeypadWindow : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void controlsOfTheWindow_data();
    void controlsOfTheWindow();
    void windowFrameAndFocus();
    void everyControlHasAName();
    void openingDocks();
    void dropNearTheEdge_data();
    void dropNearTheEdge();
    void followsTheMainWindow();
    void mainWindowApproachesUndockedKeypad_data();
    void mainWindowApproachesUndockedKeypad();
    void toggleClosesAndReopens();
    void closeThroughTheFrame();
    void mainWindowMovesWithoutKeypad();
    void reopeningDropsPendingPower();
    void startUpOpensKeypad();
};

void TestKeypadWindow::initTestCase()
{
    setUpApplicationLook();
}

void TestKeypadWindow::controlsOfTheWindow_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("caption");
    QTest::addColumn<QRect>("geometry");
    // A font sized in points reports a pixel size of -1, so that value marks controls that were
    // given no font of their own.
    QTest::addColumn<int>("pixelSize"); // -1: the window's default font

    QTest::newRow("backspace key") << u"消除键"_s << u"←"_s << QRect(6, 6, 32, 24) << 16;
    QTest::newRow("times key") << u"乘法键"_s << u"×"_s << QRect(126, 6, 32, 24) << 16;
    QTest::newRow("key 2, larger") << u"按键2"_s << u"2"_s << QRect(46, 102, 32, 24) << 19;
    QTest::newRow("routing box") << u"选择框1"_s << u"↓"_s << QRect(88, 136, 32, 24) << -1;
    // Starts left of the window and ends at 180, beyond the 172 of its frame, so the line runs
    // across the full width with both ends out of sight.
    QTest::newRow("separator") << u"按钮1"_s << QString() << QRect(-10, 163, 190, 3) << -1;
    QTest::newRow("keypad box") << u"编辑框1"_s << QString() << QRect(9, 172, 103, 24) << 14;
    QTest::newRow("result up key") << u"上结果键"_s << u"上结果"_s << QRect(86, 202, 72, 24) << 12;
    QTest::newRow("power key") << u"次方键"_s << u"^"_s << QRect(126, 267, 32, 24) << 14;
}

void TestKeypadWindow::controlsOfTheWindow()
{
    QFETCH(QString, name);
    QFETCH(QString, caption);
    QFETCH(QRect, geometry);
    QFETCH(int, pixelSize);

    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    // The stored names are the controls' object names, which is how findChild gets at them.
    QWidget *control = window->findChild<QWidget *>(name);
    QVERIFY(control);
    QCOMPARE(control->geometry(), geometry);
    // Covers the keys, the routing box and the separator, which is a button without a caption.
    // What is left is the keypad box, which must open empty.
    if (auto *button = qobject_cast<QAbstractButton *>(control))
        QCOMPARE(button->text(), caption);
    else
        QCOMPARE(qobject_cast<QLineEdit *>(control)->text(), QString());
    QCOMPARE(control->font().pixelSize(), pixelSize);
    if (pixelSize > 0) {
        QCOMPARE(control->font().family(), u"宋体"_s);
        QCOMPARE(control->font().weight(), QFont::Normal);
        // family() above returns the name that was asked for; QFontInfo tells which font is really
        // used, here the one that stands in for 宋体.
        QCOMPARE(QFontInfo(control->font()).family(), u"WenQuanYi Zen Hei"_s);
    }
}

void TestKeypadWindow::windowFrameAndFocus()
{
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    QCOMPARE(window->windowTitle(), u"小键盘"_s);
    QCOMPARE(window->parentWidget(), &f.mainWindow());
    QCOMPARE(window->windowType(), Qt::Tool);
    QCOMPARE(f.bounds(window).width, 172);
    QCOMPARE(f.bounds(window).height, 330);
    QVERIFY(window->frameGeometry().size() != window->size()); // the frame is counted
    // Only the keypad box takes the focus, so that clicking a key leaves it where it is.
    const QList<QWidget *> controls = window->findChildren<QWidget *>();
    // Counts all descendants, so adding or removing a control means changing this number.
    QCOMPARE(controls.size(), 33);
    for (const QWidget *control : controls) {
        const bool keypadBox = control == window->keypadBox();
        // Tests both directions at once: the keypad box must accept the focus, and each of the
        // other controls must refuse it.
        QCOMPARE(control->focusPolicy() == Qt::NoFocus, !keypadBox);
    }
    QVERIFY(!window->routingBox()->isChecked());
    QCOMPARE(controls::getTextColour(window->keypadBox()), controls::black);
}

void TestKeypadWindow::everyControlHasAName()
{
    // A screen reader names a key by its caption and the captionless box by the name it is given.
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    const QWidget *separator = window->findChild<QWidget *>(u"按钮1"_s); // a drawn line
    for (QWidget *control : window->findChildren<QWidget *>()) {
        if (control == separator)
            continue;
        const QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(control);
        QVERIFY2(accessible && !accessible->text(QAccessible::Name).trimmed().isEmpty(),
                 qPrintable(control->objectName()));
    }
}

void TestKeypadWindow::openingDocks()
{
    KeypadFixture f;
    f.moveWindow(&f.mainWindow(), 100, 80);

    KeypadWindow *window = f.openKeypad();
    QVERIFY(window);
    // Taken with the outer frame, as the docking works on frames and not on client areas.
    const controls::Bounds keypad = f.bounds(window);
    QCOMPARE(keypad.left, 412);
    QCOMPARE(keypad.top, 80);
    QCOMPARE(keypad.width, 172);
    QCOMPARE(keypad.height, 330);
    QCOMPARE(f.settings().keypadShown(), 1);
    QVERIFY(f.keypad().status().docked);
    QTRY_COMPARE(QApplication::focusWidget(), window->keypadBox());
}

// The limit is 15 pixels on either side of the edge, inclusive: 15 snaps and 16 does not. Height
// plays no part, as the last row shows: 200 below the top it still snaps, and goes back up to 80.
void TestKeypadWindow::dropNearTheEdge_data()
{
    QTest::addColumn<int>("offset"); // from the main window's right edge; negative is inside
    QTest::addColumn<int>("below");  // from the main window's top
    QTest::addColumn<bool>("snaps");

    QTest::newRow("15 right") << 15 << 40 << true;
    QTest::newRow("15 inside") << -15 << 40 << true;
    QTest::newRow("16 right") << 16 << 40 << false;
    QTest::newRow("16 inside") << -16 << 40 << false;
    QTest::newRow("10 right, far below") << 10 << 200 << true;
}

void TestKeypadWindow::dropNearTheEdge()
{
    QFETCH(int, offset);
    QFETCH(int, below);
    QFETCH(bool, snaps);

    KeypadFixture f;
    f.moveWindow(&f.mainWindow(), 100, 80);
    KeypadWindow *window = f.openKeypad();

    // The keypad opened docked at 412, 80, so the rows beyond the limit also show that dragging it
    // away undocks it. For an offset of 16 it stays at 428, 120.
    f.moveWindow(window, 412 + offset, 80 + below);
    const controls::Bounds keypad = f.bounds(window);
    QCOMPARE(f.keypad().status().docked, snaps);
    QCOMPARE(keypad.left, snaps ? 412 : 412 + offset);
    QCOMPARE(keypad.top, snaps ? 80 : 80 + below);
    QCOMPARE(keypad.width, 172);
}

void TestKeypadWindow::followsTheMainWindow()
{
    KeypadFixture f;
    f.moveWindow(&f.mainWindow(), 100, 80);
    KeypadWindow *window = f.openKeypad();

    f.moveWindow(&f.mainWindow(), 230, 140);
    // 230 + 312 = 542. The second move works out the same way with a negative left: -50 + 312 =
    // 262.
    QCOMPARE(f.bounds(window).left, 542);
    QCOMPARE(f.bounds(window).top, 140);
    QVERIFY(f.keypad().status().docked);

    f.moveWindow(&f.mainWindow(), -50, 10);
    QCOMPARE(f.bounds(window).left, 262);
    QCOMPARE(f.bounds(window).top, 10);
    QVERIFY(f.keypad().status().docked);
}

void TestKeypadWindow::mainWindowApproachesUndockedKeypad_data()
{
    QTest::addColumn<int>("gap"); // between the main window's new right edge and the keypad
    QTest::addColumn<bool>("snaps");

    QTest::newRow("20 pixels") << 20 << false;
    QTest::newRow("10 pixels") << 10 << true;
}

void TestKeypadWindow::mainWindowApproachesUndockedKeypad()
{
    QFETCH(int, gap);
    QFETCH(bool, snaps);

    KeypadFixture f;
    f.moveWindow(&f.mainWindow(), 100, 80);
    KeypadWindow *window = f.openKeypad();
    // 188 pixels away from the edge at 412, far beyond the snapping distance, so the keypad comes
    // loose.
    f.moveWindow(window, 600, 300);
    QVERIFY(!f.keypad().status().docked);

    // Puts the main window's right edge gap pixels left of the keypad. With a gap of 10 its left
    // is 278 and its right edge 590; the keypad then jumps from 600, 300 to 590, 90, and the main
    // window stays where it was moved.
    f.moveWindow(&f.mainWindow(), 600 - gap - 312, 90);
    QCOMPARE(f.keypad().status().docked, snaps);
    QCOMPARE(f.bounds(window).left, snaps ? 600 - gap : 600);
    QCOMPARE(f.bounds(window).top, snaps ? 90 : 300);
}

void TestKeypadWindow::toggleClosesAndReopens()
{
    KeypadFixture f;
    f.moveWindow(&f.mainWindow(), 100, 80);
    f.openKeypad();
    // Chooses another page than the first, so that the check below can tell whether the toggle
    // switches tabs.
    controls::setCurrentPage(f.mainWindow().tabControl(), 2);

    f.mainWindow().onToolbarClicked(MainWindow::ToolbarItem::Keypad);
    QVERIFY(!f.keypad().windowExists());
    QCOMPARE(f.settings().keypadShown(), 0);
    QVERIFY(f.keypad().status().docked); // kept: nothing moves while the keypad is closed
    QCOMPARE(f.mainWindow().tabControl()->currentIndex(), 2);
    QTRY_VERIFY(f.mainWindow().isActiveWindow());

    // Closed and docked: moving the main window moves and opens nothing.
    f.moveWindow(&f.mainWindow(), 150, 120);
    QVERIFY(!f.keypad().windowExists());

    f.mainWindow().onToolbarClicked(MainWindow::ToolbarItem::Keypad);
    QVERIFY(f.keypad().windowExists());
    QCOMPARE(f.settings().keypadShown(), 1);
    // 150 + 312 = 462: the keypad docks where the main window is now, not where it was when the
    // keypad closed.
    QCOMPARE(f.bounds(f.keypadWindow()).left, 462);
    QCOMPARE(f.bounds(f.keypadWindow()).top, 120);
}

void TestKeypadWindow::closeThroughTheFrame()
{
    KeypadFixture f;
    f.moveWindow(&f.mainWindow(), 100, 80);
    // A QPointer turns null when the window is deleted, which a plain pointer could not show. The
    // deletion may come with a later event, so the check below waits for it.
    QPointer<KeypadWindow> window = f.openKeypad();

    window->close();
    QTRY_VERIFY(window.isNull());
    QVERIFY(!f.keypad().windowExists());
    // Closing by the frame leaves the setting at 1, whereas the toolbar item sets it to 0.
    QCOMPARE(f.settings().keypadShown(), 1);

    f.moveWindow(&f.mainWindow(), 40, 60);
    QVERIFY(!f.keypad().windowExists());

    // The next toggle finds no window and opens one.
    f.mainWindow().onToolbarClicked(MainWindow::ToolbarItem::Keypad);
    QVERIFY(f.keypad().windowExists());
    QCOMPARE(f.settings().keypadShown(), 1);
    QCOMPARE(f.bounds(f.keypadWindow()).left, 352);
    QCOMPARE(f.bounds(f.keypadWindow()).top, 60);
}

void TestKeypadWindow::mainWindowMovesWithoutKeypad()
{
    KeypadFixture f;
    QVERIFY(!f.keypad().status().docked);
    // A closed keypad reads as bounds of zero: put the main window's right edge right there.
    f.moveWindow(&f.mainWindow(), -312, 0);
    // The right edge moves from 0 to -305 + 312 = 7, within 15 pixels of zero. Code that took the
    // zero bounds for a real keypad would dock it here.
    f.moveWindow(&f.mainWindow(), -305, 5);
    QVERIFY(!f.keypad().windowExists());
    QVERIFY(f.mainWindow().findChildren<KeypadWindow *>().isEmpty());
}

void TestKeypadWindow::reopeningDropsPendingPower()
{
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    controls::setText(window->keypadBox(), u"2"_s);
    f.click(u"次方键"_s);
    QVERIFY(f.keypad().status().powerPending);
    controls::setChecked(window->routingBox(), true);
    controls::setText(window->keypadBox(), u"10"_s);

    f.mainWindow().onToolbarClicked(MainWindow::ToolbarItem::Keypad);
    QVERIFY(f.keypad().status().powerPending); // closing alone leaves it
    // The item opens a new window, so the pointer has to be fetched again. Opening is what drops
    // the power, and it also starts with "↓" unticked and an empty box.
    window = f.openKeypad();
    QVERIFY(!f.keypad().status().powerPending);
    QVERIFY(!window->routingBox()->isChecked());
    QCOMPARE(window->keypadBox()->text(), QString());
}

void TestKeypadWindow::startUpOpensKeypad()
{
    // The settings file says the keypad was open when it was saved.
    RunningProgram p(
        {{testfiles::settingsName, testfiles::gb18030(u"[显示键盘]\r\n显示键盘=1\r\n"_s)}},
        RunningProgram::Start::Later);
    Application &app = p.app();
    QCOMPARE(app.settings().keypadShown(), 0); // until the settings are loaded
    p.start();
    QVERIFY(app.keypad().windowExists());
    QCOMPARE(app.settings().keypadShown(), 1);
    QVERIFY(app.keypad().status().docked);
    // The main window was not moved to a known place here, so the docked position is worked out
    // from its actual bounds.
    const controls::Bounds main = controls::getBounds(&app.mainWindow());
    QCOMPARE(controls::getBounds(app.keypad().window()).left, main.left + main.width);

    // Shut-down destroys the keypad and leaves keypadShown for the settings file.
    app.shutDown();
    QVERIFY(!app.keypad().windowExists());
    QCOMPARE(app.settings().keypadShown(), 1);
}

// Needs the .moc include below it for the same reason as any test class declared in a .cpp file.
QTEST_MAIN(TestKeypadWindow)
#include "tst_keypadwindow.moc"
