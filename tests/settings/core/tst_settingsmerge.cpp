// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsmerge.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Passes two file contents and the values of two items to settingsmerge::withChangedItems and
// compares the merged bytes. Both contents are byte arrays, so no second program or file is needed
// to play the other copy.
class TestSettingsMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void withChangedItems_data();
    void withChangedItems();
};

// A save of two items, A/x and B/y, by a copy that read `base` and finds `disk` now: only the
// items whose values differ from base are written over disk.
void TestSettingsMerge::withChangedItems_data()
{
    QTest::addColumn<QByteArray>("base");
    QTest::addColumn<QByteArray>("disk");
    QTest::addColumn<QString>("x");
    QTest::addColumn<QString>("y");
    QTest::addColumn<QByteArray>("written");

    const QByteArray read = "[A]\r\nx=1\r\n[B]\r\ny=1\r\n"_ba;
    // y is 1 in base and here, so only x=2 is carried over.
    QTest::newRow("single copy: the file with every item set")
        << read << read << u"2"_s << u"1"_s << "[A]\r\nx=2\r\n[B]\r\ny=1\r\n"_ba;
    QTest::newRow("an item the other copy changed stays as it left it")
        << read << "[A]\r\nx=1\r\n[B]\r\ny=5\r\n"_ba << u"2"_s << u"1"_s
        << "[A]\r\nx=2\r\n[B]\r\ny=5\r\n"_ba;
    QTest::newRow("nothing changed here: the file as the other copy left it")
        << read << "[A]\r\nx=7\r\n[B]\r\ny=5\r\n; note\r\n"_ba << u"1"_s << u"1"_s
        << "[A]\r\nx=7\r\n[B]\r\ny=5\r\n; note\r\n"_ba;
    QTest::newRow("both changed one item: this copy's value")
        << read << "[A]\r\nx=7\r\n[B]\r\ny=1\r\n"_ba << u"2"_s << u"1"_s
        << "[A]\r\nx=2\r\n[B]\r\ny=1\r\n"_ba;
    // An empty base holds neither item, so both count as changed and x=1 replaces the 7 on disk.
    QTest::newRow("items missing when this copy read the file are written")
        << QByteArray() << "[A]\r\nx=7\r\n"_ba << u"1"_s << u"1"_s
        << "[A]\r\nx=1\r\n[B]\r\ny=1\r\n"_ba;
    // Reading strips the quotes and would find x unchanged, yet the quoted spelling has to count
    // as a difference. y equals its base spelling, so the 5 on disk stays.
    QTest::newRow("a value stored in another spelling is written as this copy spells it")
        << "[A]\r\nx=\"1\"\r\n[B]\r\ny=1\r\n"_ba
        << "[A]\r\nx=\"1\"\r\n[B]\r\ny=5\r\n"_ba << u"1"_s << u"1"_s
        << "[A]\r\nx=1\r\n[B]\r\ny=5\r\n"_ba;
}

void TestSettingsMerge::withChangedItems()
{
    QFETCH(QByteArray, base);
    QFETCH(QByteArray, disk);
    QFETCH(QString, x);
    QFETCH(QString, y);
    const QList<settingsmerge::Item> items{{u"A"_s, u"x"_s, x}, {u"B"_s, u"y"_s, y}};
    // The disk content comes before base; both are QByteArray, so swapping them would still
    // compile.
    QTEST(settingsmerge::withChangedItems(disk, base, items), "written");
}

QTEST_APPLESS_MAIN(TestSettingsMerge)
#include "tst_settingsmerge.moc"
