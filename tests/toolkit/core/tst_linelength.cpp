// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linelength.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestLineLength : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void afterInsertion_data();
    void afterInsertion();
};

// The longest line an insertion makes: its first line joins what is in front of the caret, its
// last line what is behind it, and a line break counts once, however it is written.
void TestLineLength::afterInsertion_data()
{
    QTest::addColumn<qsizetype>("before");
    QTest::addColumn<QString>("text");
    QTest::addColumn<qsizetype>("after");
    QTest::addColumn<qsizetype>("longest");

    QTest::newRow("nothing inserted joins both sides")
        << qsizetype(3) << QString() << qsizetype(4) << qsizetype(7);
    QTest::newRow("one line joins both sides")
        << qsizetype(3) << u"abc"_s << qsizetype(2) << qsizetype(8);
    QTest::newRow("the first line joins the front")
        << qsizetype(3) << u"ab\ncd"_s << qsizetype(1) << qsizetype(5);
    QTest::newRow("the last line joins the back")
        << qsizetype(1) << u"ab\ncd"_s << qsizetype(4) << qsizetype(6);
    QTest::newRow("a middle line alone")
        << qsizetype(0) << u"a\nbcdefg\nh"_s << qsizetype(0) << qsizetype(6);
    QTest::newRow("CR LF is one break")
        << qsizetype(10) << u"a\r\nb"_s << qsizetype(0) << qsizetype(11);
    QTest::newRow("CR, LF and U+2029 alone")
        << qsizetype(0) << u"ab\rc\nd\u2029e"_s << qsizetype(5) << qsizetype(6);
    QTest::newRow("U+2028 stays inside the line")
        << qsizetype(0) << u"ab\u2028cd"_s << qsizetype(0) << qsizetype(5);
    QTest::newRow("a break alone splits the line")
        << qsizetype(4) << u"\n"_s << qsizetype(3) << qsizetype(4);
}

void TestLineLength::afterInsertion()
{
    QFETCH(qsizetype, before);
    QFETCH(QString, text);
    QFETCH(qsizetype, after);
    QTEST(linelength::afterInsertion(before, text, after), "longest");
}

QTEST_APPLESS_MAIN(TestLineLength)
#include "tst_linelength.moc"
