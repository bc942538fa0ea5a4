// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// A QTest program whose outcome is chosen from outside, for checking how qtest-run.sh reports
// it: the test functions pass, skip or fail one row each, and KESTRUM_EXIT_STATUS, when set,
// replaces the exit status after the run, as a sanitizer's report at exit would.
#include <QTest>

#include <cstdlib>

class TestSkipAndFail : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void passes();
    void skipsOneRow_data();
    void skipsOneRow();
    void failsOneRow_data();
    void failsOneRow();
};

void TestSkipAndFail::passes()
{
    QCOMPARE(1 + 1, 2);
}

void TestSkipAndFail::skipsOneRow_data()
{
    QTest::addColumn<bool>("skip");
    QTest::newRow("runs") << false;
    QTest::newRow("skipped") << true;
}

void TestSkipAndFail::skipsOneRow()
{
    QFETCH(bool, skip);
    if (skip)
        QSKIP("this row cannot run here");
    QVERIFY(true);
}

void TestSkipAndFail::failsOneRow_data()
{
    QTest::addColumn<int>("value");
    QTest::newRow("passes") << 2;
    QTest::newRow("fails") << 3;
}

void TestSkipAndFail::failsOneRow()
{
    QFETCH(int, value);
    QCOMPARE(value, 2);
}

int main(int argc, char **argv)
{
    TestSkipAndFail test;
    const int status = QTest::qExec(&test, argc, argv);
    if (const char *replaced = std::getenv("KESTRUM_EXIT_STATUS"))
        return std::atoi(replaced);
    return status;
}

#include "tst_skipandfail.moc"
