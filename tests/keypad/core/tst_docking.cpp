// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "docking.h"

#include <QTest>

#include <climits>

// Checks the docking arithmetic on plain numbers, with no window involved. Qt Test runs each
// "_data" slot first and then calls the slot named without that suffix once per row. One pair
// measures how far the keypad's left edge lies from the main window's right edge and tests that
// distance against the snap and hold limits. The other pair checks the position the keypad takes
// when docked.
class TestDocking : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void decision_data();
    void decision();
    void dockPosition_data();
    void dockPosition();
};

void TestDocking::decision_data()
{
    QTest::addColumn<int>("keypadLeft");
    QTest::addColumn<int>("mainLeft");
    QTest::addColumn<int>("mainWidth");
    QTest::addColumn<bool>("snaps"); // within 15 pixels of the main window's right edge
    QTest::addColumn<bool>("holds"); // within 5 pixels

    // Main window from 100 to 412; the keypad's left edge on either side of 412.
    QTest::newRow("on the edge") << 412 << 100 << 312 << true << true;
    QTest::newRow("1 right") << 413 << 100 << 312 << true << true;
    QTest::newRow("1 inside") << 411 << 100 << 312 << true << true;
    // Both limits are inclusive: 5 pixels off still holds, 6 no longer holds but snaps, and 16
    // does neither.
    QTest::newRow("5 right") << 417 << 100 << 312 << true << true;
    QTest::newRow("5 inside") << 407 << 100 << 312 << true << true;
    QTest::newRow("6 right") << 418 << 100 << 312 << true << false;
    QTest::newRow("6 inside") << 406 << 100 << 312 << true << false;
    QTest::newRow("15 right") << 427 << 100 << 312 << true << false;
    QTest::newRow("15 inside") << 397 << 100 << 312 << true << false;
    QTest::newRow("16 right") << 428 << 100 << 312 << false << false;
    QTest::newRow("16 inside") << 396 << 100 << 312 << false << false;
    // The main window's right edge is -400 + 400 = 0, so the keypad at -8 lies 8 pixels inside it:
    // near enough to snap, too far to hold.
    QTest::newRow("negative screen coordinates") << -8 << -400 << 400 << true << false;
    // The sum of the main window's left and width would overflow an int.
    QTest::newRow("extreme coordinates") << INT_MIN << INT_MAX << INT_MAX << false << false;
}

void TestDocking::decision()
{
    QFETCH(int, keypadLeft);
    QFETCH(int, mainLeft);
    QFETCH(int, mainWidth);
    QFETCH(bool, snaps);
    QFETCH(bool, holds);

    // The distance stays a double because the one in the last row, about 6.4 billion pixels, fits
    // no int.
    const double d = docking::edgeDistance(keypadLeft, mainLeft, mainWidth);
    QCOMPARE(docking::withinSnap(d), snaps);
    QCOMPARE(docking::withinHold(d), holds);
}

void TestDocking::dockPosition_data()
{
    QTest::addColumn<int>("mainLeft");
    QTest::addColumn<int>("mainTop");
    QTest::addColumn<int>("mainWidth");
    QTest::addColumn<int>("extraLeft");
    QTest::addColumn<int>("left");
    QTest::addColumn<int>("top");

    QTest::newRow("dock position") << 100 << 80 << 312 << 0 << 412 << 80;
    QTest::newRow("one past it") << 100 << 80 << 312 << 1 << 413 << 80;
    // -400 + 312 = -88; the top passes through unchanged, negative or not.
    QTest::newRow("left of the screen") << -400 << -20 << 312 << 0 << -88 << -20;
    // The exact sum is INT_MAX + 303, which a wrapping int would turn into a large negative left.
    QTest::newRow("past the int range is clamped") << INT_MAX - 10 << 0 << 312 << 1 << INT_MAX << 0;
}

void TestDocking::dockPosition()
{
    QFETCH(int, mainLeft);
    QFETCH(int, mainTop);
    QFETCH(int, mainWidth);
    QFETCH(int, extraLeft);
    QFETCH(int, left);
    QFETCH(int, top);

    const docking::Position position =
        docking::dockPosition(mainLeft, mainTop, mainWidth, extraLeft);
    QCOMPARE(position.left, left);
    QCOMPARE(position.top, top);
}

QTEST_APPLESS_MAIN(TestDocking)
#include "tst_docking.moc"
