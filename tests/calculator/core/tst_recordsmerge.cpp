// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "recordsmerge.h"

#include <QTest>

#include <optional>

using namespace Qt::StringLiterals;

// Checks which text a save writes when two copies of the program share one history file. Each row
// holds three texts and the expected answer; the test function passes the three to
// recordsmerge::mergedRecords and compares the optional it returns. The expected column holds a
// std::optional<QString>, which QtTest moves through the meta-type system, hence the declaration
// here. The optional keeps "write nothing" apart from "write an empty file".
Q_DECLARE_METATYPE(std::optional<QString>)

class TestRecordsMerge : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void mergedRecords_data();
    void mergedRecords();
};

// What one copy's save writes: base is the text it last read or wrote, disk what the file holds
// now (another copy may have saved), box what its history box holds. No value: no write.
void TestRecordsMerge::mergedRecords_data()
{
    QTest::addColumn<QString>("base");
    QTest::addColumn<QString>("disk");
    QTest::addColumn<QString>("box");
    QTest::addColumn<std::optional<QString>>("written");
    // An empty optional, not an optional holding an empty string: the row "single copy: cleared"
    // expects the latter, an actual write of no text.
    const std::optional<QString> noWrite;

    QTest::newRow("nothing changed anywhere")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n"_s << u"1+1=2\r\n"_s << noWrite;
    QTest::newRow("nothing changed here, the other copy added a line")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n2+2=4\r\n"_s << u"1+1=2\r\n"_s << noWrite;
    // Writing the box here would bring back records the other copy has just removed.
    QTest::newRow("nothing changed here, the other copy cleared")
        << u"1+1=2\r\n"_s << QString() << u"1+1=2\r\n"_s << noWrite;
    QTest::newRow("single copy: lines added")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n"_s << u"1+1=2\r\n3*3=9\r\n"_s
        << std::optional(u"1+1=2\r\n3*3=9\r\n"_s);
    QTest::newRow("single copy: old line edited")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n"_s << u"1+1=3\r\n"_s << std::optional(u"1+1=3\r\n"_s);
    QTest::newRow("single copy: cleared")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n"_s << QString() << std::optional(QString());
    // Both texts begin with base, so the additions are what follows it: 2+2=4 on disk, 3*3=9 and
    // 5-1=4 in the box.
    QTest::newRow("both added: the file's text, then this copy's lines")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n2+2=4\r\n"_s << u"1+1=2\r\n3*3=9\r\n5-1=4\r\n"_s
        << std::optional(u"1+1=2\r\n2+2=4\r\n3*3=9\r\n5-1=4\r\n"_s);
    QTest::newRow("both started without records")
        << QString() << u"2+2=4\r\n"_s << u"1+1=2\r\n"_s << std::optional(u"2+2=4\r\n1+1=2\r\n"_s);
    QTest::newRow("the other copy cleared and saved: only this copy's new lines")
        << u"1+1=2\r\n"_s << QString() << u"1+1=2\r\n3*3=9\r\n"_s << std::optional(u"3*3=9\r\n"_s);
    QTest::newRow("the other cleared, then added: its lines, then this copy's")
        << u"1+1=2\r\n"_s << u"7*7=49\r\n"_s << u"1+1=2\r\n3*3=9\r\n"_s
        << std::optional(u"7*7=49\r\n3*3=9\r\n"_s);
    QTest::newRow("this copy cleared, the other added: the other's new lines")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n2+2=4\r\n"_s << QString() << std::optional(u"2+2=4\r\n"_s);
    // The box no longer begins with base, but the file still does, so the box is kept whole and
    // the file's tail, 2+2=4, follows it.
    QTest::newRow("this copy edited an old line, the other added")
        << u"1+1=2\r\n8/2=4\r\n"_s << u"1+1=2\r\n8/2=4\r\n2+2=4\r\n"_s << u"1+1=3\r\n8/2=4\r\n"_s
        << std::optional(u"1+1=3\r\n8/2=4\r\n2+2=4\r\n"_s);
    QTest::newRow("this copy added, the other edited an old line")
        << u"1+1=2\r\n"_s << u"1+1=3\r\n"_s << u"1+1=2\r\n3*3=9\r\n"_s
        << std::optional(u"1+1=3\r\n3*3=9\r\n"_s);
    // Neither text begins with base, so no tail can be told apart: the box is written as it is,
    // without the file's 2+2=4.
    QTest::newRow("both edited old lines: this copy wins")
        << u"1+1=2\r\n8/2=4\r\n"_s << u"1+1=3\r\n8/2=4\r\n2+2=4\r\n"_s << u"1+1=2\r\n8/2=5\r\n"_s
        << std::optional(u"1+1=2\r\n8/2=5\r\n"_s);
    QTest::newRow("a file ending inside a line gets a line break before this copy's lines")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n6*7"_s << u"1+1=2\r\n3*3=9\r\n"_s
        << std::optional(u"1+1=2\r\n6*7\r\n3*3=9\r\n"_s);
    QTest::newRow("a box ending inside a line gets a line break before the other's lines")
        << u"1+1=2\r\n"_s << u"1+1=2\r\n2+2=4\r\n"_s << u"1+1=3\r\n6*7"_s
        << std::optional(u"1+1=3\r\n6*7\r\n2+2=4\r\n"_s);
    QTest::newRow("a line both completed after reading it unfinished is kept from both")
        << u"1+1=2\r\n4*5"_s << u"1+1=2\r\n4*5\r\n2+2=4\r\n"_s << u"1+1=2\r\n4*5=20\r\n"_s
        << std::optional(u"1+1=2\r\n4*5\r\n2+2=4\r\n4*5=20\r\n"_s);
    QTest::newRow("Chinese text and characters outside the BMP compare as text")
        << u"配置=真\r\n"_s << u"配置=真\r\n😀=1\r\n"_s << u"配置=真\r\n€=2\r\n"_s
        << std::optional(u"配置=真\r\n😀=1\r\n€=2\r\n"_s);
}

void TestRecordsMerge::mergedRecords()
{
    QFETCH(QString, base);
    QFETCH(QString, disk);
    QFETCH(QString, box);
    // All three arguments are strings, so a swapped order would still compile.
    QTEST(recordsmerge::mergedRecords(base, disk, box), "written");
}

QTEST_APPLESS_MAIN(TestRecordsMerge)
#include "tst_recordsmerge.moc"
