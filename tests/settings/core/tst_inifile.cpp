// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "inifile.h"
#include "testfiles.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The bytes the program must write, spelt out rather than encoded by the code under test:
// [保留位数] 保留位数=3, then [总在最前] 总在最前=真, each line ending in CRLF.
const QByteArray decimalPlacesThenOnTop =
    "[\xb1\xa3\xc1\xf4\xce\xbb\xca\xfd]\r\n\xb1\xa3\xc1\xf4\xce\xbb\xca\xfd=3\r\n"
    "[\xd7\xdc\xd4\xda\xd7\xee\xc7\xb0]\r\n\xd7\xdc\xd4\xda\xd7\xee\xc7\xb0=\xd5\xe6\r\n"_ba;

} // namespace

// Checks reading and writing single items of an INI file, first on byte arrays and then through a
// real file. The two data-driven tests pass contents to valueIn and withValue and compare values
// or whole contents, so that a write which disturbs neighbouring lines shows up. The last test
// runs readItem and writeItem one after another on the same file, where each write builds on the
// bytes the one before it left.
class TestIniFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readItem_data();
    void readItem();
    void writeItem_data();
    void writeItem();
    void refusesItemsThatSpanLines();
    void writesThroughTheFile();
};

void TestIniFile::readItem_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");

    QTest::newRow("empty file") << QByteArray() << u"A"_s << u"x"_s << QString();
    QTest::newRow("missing section") << "[B]\r\nx=1\r\n"_ba << u"A"_s << u"x"_s << QString();
    QTest::newRow("missing key") << "[A]\r\ny=1\r\n"_ba << u"A"_s << u"x"_s << QString();
    // The search for x has to stop at the header [B], or it would return the 1 that belongs there.
    QTest::newRow("key of the next section")
        << "[A]\r\n[B]\r\nx=1\r\n"_ba << u"A"_s << u"x"_s << QString();
    // Names match without regard to ASCII case, and blanks around the section, key and value are
    // dropped. The blank inside "a b" belongs to the value and stays.
    QTest::newRow("ascii case and blanks")
        << "[ sEc ]\r\n \tKEY = a b \t\r\n"_ba << u"Sec"_s << u"key"_s << u"a b"_s;
    // The first equals sign ends the key; later ones are part of the value.
    QTest::newRow("equals sign in the value")
        << "[A]\r\nx=a=b\r\n"_ba << u"A"_s << u"x"_s << u"a=b"_s;
    // QString compares null and empty as equal, so this row does not tell an empty value from a
    // missing item.
    QTest::newRow("empty value") << "[A]\r\nx=\r\n"_ba << u"A"_s << u"x"_s << QString();
    QTest::newRow("first duplicate key")
        << "[A]\r\nx=1\r\nX=2\r\n"_ba << u"A"_s << u"x"_s << u"1"_s;
    QTest::newRow("first duplicate section")
        << "[A]\r\nx=1\r\n[a]\r\nx=2\r\n"_ba << u"A"_s << u"x"_s << u"1"_s;
    // Only the first section of a name is searched. [a] is the same name as [A], so its y stays
    // hidden instead of being merged in.
    QTest::newRow("key only in the later duplicate section")
        << "[A]\r\nx=1\r\n[a]\r\ny=2\r\n"_ba << u"A"_s << u"y"_s << QString();
    QTest::newRow("commented-out item") << "[A]\r\n;x=1\r\n"_ba << u"A"_s << u"x"_s << QString();
    QTest::newRow("item before the first section")
        << "x=1\r\n[A]\r\n"_ba << u"A"_s << u"x"_s << QString();
    QTest::newRow("line without equals sign") << "[A]\r\nx\r\n"_ba << u"A"_s << u"x"_s << QString();
    QTest::newRow("lf-only file") << "[A]\nx=1\ny=2\n"_ba << u"A"_s << u"y"_s << u"2"_s;
    QTest::newRow("no final line break") << "[A]\r\nx=1"_ba << u"A"_s << u"x"_s << u"1"_s;
    // The blanks outside the quotes go as well as the quotes themselves, leaving a b. The next row
    // shows that a single quote is not stripped.
    QTest::newRow("quotes around the value")
        << "[A]\r\nx= \"a b\" \r\n"_ba << u"A"_s << u"x"_s << u"a b"_s;
    QTest::newRow("unmatched quote kept") << "[A]\r\nx=\"a\r\n"_ba << u"A"_s << u"x"_s << u"\"a"_s;
    QTest::newRow("gbk names and value")
        << "[\xd7\xd6\xcc\xe5\xc9\xe8\xd6\xc3]\r\n\xce\xc4\xd7\xd6\xd7\xd6\xcc\xe5=\xcb\xce\xcc\xe5\r\n"_ba
        << u"字体设置"_s << u"文字字体"_s << u"宋体"_s;
    // In GBK, '[' and ']' can be the second byte of a character: 錥 is E5 5B, 錧 is E5 5D.
    QTest::newRow("gbk trail bytes that look like brackets")
        << "[\xe5]\xe5[]\r\n\xe5]=1\r\nx=2\r\n"_ba << u"錧錥"_s << u"x"_s << u"2"_s;
    // The key line is the bytes E5 5D, then =1. Its first byte is not an opening bracket of its
    // own, so it must be read as an item with the key 錧 and not as a header.
    QTest::newRow("gbk trail byte that looks like a bracket, in a key")
        << "[\xe5]\xe5[]\r\n\xe5]=1\r\nx=2\r\n"_ba << u"錧錥"_s << u"錧"_s << u"1"_s;
    // The _ba literal carries its length, so the zero byte is part of the content and does not cut
    // it short. Lines that cannot be decoded must not stop the search for later ones.
    QTest::newRow("undecodable bytes elsewhere")
        << "\xff\xfe\x00\r\n[A]\r\n\x81\r\nx=1\r\n"_ba << u"A"_s << u"x"_s << u"1"_s;
}

void TestIniFile::readItem()
{
    QFETCH(QByteArray, content);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QCOMPARE(inifile::valueIn(content, section, key), value);
}

void TestIniFile::writeItem_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QString>("section");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("empty file") << QByteArray() << u"A"_s << u"x"_s << u"1"_s
                                << "[A]\r\nx=1\r\n"_ba;
    // Everything up to the start of the old value stays, including the blanks around the equals
    // sign. The two blanks after "old" are replaced together with it.
    QTest::newRow("value replaced, spelling and blanks kept")
        << "[ sEc ]\r\n Key = old  \r\nnext=1\r\n"_ba << u"SEC"_s << u"KEY"_s << u"new"_s
        << "[ sEc ]\r\n Key = new\r\nnext=1\r\n"_ba;
    // An empty value keeps its line as "x="; the item is not removed.
    QTest::newRow("empty value written")
        << "[A]\r\nx=1\r\n"_ba << u"A"_s << u"x"_s << QString() << "[A]\r\nx=\r\n"_ba;
    // The new line goes straight after x=1, before the blank line and the comment, so that ";
    // about B" stays next to the section it describes.
    QTest::newRow("missing key after the section's last item")
        << "[A]\r\nx=1\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"_ba << u"A"_s << u"z"_s << u"3"_s
        << "[A]\r\nx=1\r\nz=3\r\n\r\n; about B\r\n[B]\r\ny=2\r\n"_ba;
    QTest::newRow("missing key in a section without items")
        << "[A]\r\n[B]\r\n"_ba << u"A"_s << u"x"_s << u"1"_s << "[A]\r\nx=1\r\n[B]\r\n"_ba;
    // A commented-out line is no item, so the section counts as having none and the new line goes
    // directly below the header.
    QTest::newRow("commented-out key left alone") << "[A]\r\n;x=old\r\n"_ba << u"A"_s << u"x"_s
                                                  << u"new"_s << "[A]\r\nx=new\r\n;x=old\r\n"_ba;
    QTest::newRow("missing section at the end")
        << "; settings\r\n[A]\r\nx=1\r\n\r\n"_ba << u"B"_s << u"y"_s << u"2"_s
        << "; settings\r\n[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n"_ba;
    // The last line needs a CRLF first; without it the header would be joined to the value as
    // "x=1[B]".
    QTest::newRow("no final line break, missing section")
        << "[A]\r\nx=1"_ba << u"B"_s << u"y"_s << u"2"_s << "[A]\r\nx=1\r\n[B]\r\ny=2\r\n"_ba;
    QTest::newRow("no final line break, missing key")
        << "[A]\r\nx=1"_ba << u"A"_s << u"y"_s << u"2"_s << "[A]\r\nx=1\r\ny=2\r\n"_ba;
    // Replacing a value adds no line break, unlike the two insertions above.
    QTest::newRow("no final line break, value replaced")
        << "[A]\r\nx=1"_ba << u"A"_s << u"x"_s << u"9"_s << "[A]\r\nx=9"_ba;
    QTest::newRow("lf-only file, value replaced")
        << "[A]\nx=1\n"_ba << u"A"_s << u"x"_s << u"2"_s << "[A]\nx=2\n"_ba;
    // An inserted line ends in CRLF whatever the file uses, while the existing LF line ends are
    // left alone.
    QTest::newRow("lf-only file, new line in crlf")
        << "[A]\nx=1\n\n[B]\n"_ba << u"A"_s << u"y"_s << u"2"_s << "[A]\nx=1\ny=2\r\n\n[B]\n"_ba;
    QTest::newRow("first duplicate section changed")
        << "[A]\r\nx=1\r\n[a]\r\nx=2\r\n"_ba << u"A"_s << u"x"_s << u"9"_s
        << "[A]\r\nx=9\r\n[a]\r\nx=2\r\n"_ba;
    // Writing follows the same rule as reading: y is added to the first [A], where a later read
    // finds it, and the y=2 in the duplicate stays.
    QTest::newRow("key only in the later duplicate section")
        << "[A]\r\nx=1\r\n[a]\r\ny=2\r\n"_ba << u"A"_s << u"y"_s << u"9"_s
        << "[A]\r\nx=1\r\ny=9\r\n[a]\r\ny=2\r\n"_ba;
    QTest::newRow("first duplicate key changed")
        << "[A]\r\nx=1\r\nX=2\r\n"_ba << u"A"_s << u"x"_s << u"9"_s << "[A]\r\nx=9\r\nX=2\r\n"_ba;
    QTest::newRow("item before the first section never matches")
        << "x=1\r\n[A]\r\n"_ba << u"A"_s << u"x"_s << u"2"_s << "x=1\r\n[A]\r\nx=2\r\n"_ba;
    QTest::newRow("gbk new section")
        << QByteArray() << u"自动复制结果"_s << u"自动复制算式"_s << u"真"_s
        << "[\xd7\xd4\xb6\xaf\xb8\xb4\xd6\xc6\xbd\xe1\xb9\xfb]\r\n"
           "\xd7\xd4\xb6\xaf\xb8\xb4\xd6\xc6\xcb\xe3\xca\xbd=\xd5\xe6\r\n"_ba;
    QTest::newRow("gbk value replaced")
        << "[\xd7\xdc\xd4\xda\xd7\xee\xc7\xb0]\r\n\xd7\xdc\xd4\xda\xd7\xee\xc7\xb0=\xd5\xe6\r\n"_ba
        << u"总在最前"_s << u"总在最前"_s << u"假"_s
        << "[\xd7\xdc\xd4\xda\xd7\xee\xc7\xb0]\r\n\xd7\xdc\xd4\xda\xd7\xee\xc7\xb0=\xbc\xd9\r\n"_ba;
    // The file is edited as bytes. Decoding and encoding it as a whole could alter the undecodable
    // lines, and here just the value's one byte may change.
    QTest::newRow("undecodable bytes elsewhere kept")
        << "\xff\xfe\x00\r\n[A]\r\n\x81\r\nx=1\r\n[B]\r\n\x00\x80\r\n"_ba << u"A"_s << u"x"_s
        << u"2"_s << "\xff\xfe\x00\r\n[A]\r\n\x81\r\nx=2\r\n[B]\r\n\x00\x80\r\n"_ba;
}

void TestIniFile::writeItem()
{
    QFETCH(QByteArray, before);
    QFETCH(QString, section);
    QFETCH(QString, key);
    QFETCH(QString, value);
    QFETCH(QByteArray, after);

    const std::optional<QByteArray> written = inifile::withValue(before, section, key, value);
    // A refused write gives an empty optional; QVERIFY leaves the function then, before the
    // dereference below.
    QVERIFY(written);
    QCOMPARE(*written, after);
    // What was written must also read back as the same value.
    QCOMPARE(inifile::valueIn(*written, section, key), value);
}

// Texts that would change the structure of the file are refused. The first value, for example,
// would end its own line after 1 and open a section [B].
void TestIniFile::refusesItemsThatSpanLines()
{
    const QByteArray content = "[A]\r\nx=1\r\n"_ba;
    QVERIFY(!inifile::withValue(content, u"A", u"x", u"1\r\n[B]"));
    QVERIFY(!inifile::withValue(content, u"A", u"x", u"1\n"));
    QVERIFY(!inifile::withValue(content, u"A\rB", u"x", u"1"));
    // Written out as "x=y=1", this would read back as the key x with the value "y=1".
    QVERIFY(!inifile::withValue(content, u"A", u"x=y", u"1"));
    QVERIFY(!inifile::withValue(content, u"A", u"", u"1"));
}

void TestIniFile::writesThroughTheFile()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath(u"配置.ini"_s);

    // A file that does not exist yet reads like one without the item.
    QCOMPARE(inifile::readItem(path, u"保留位数"_s, u"保留位数"_s), QString());
    QVERIFY(inifile::writeItem(path, u"保留位数"_s, u"保留位数"_s, u"2"_s));
    QVERIFY(inifile::writeItem(path, u"总在最前"_s, u"总在最前"_s, u"真"_s));
    // This changes the first section after a second was added, so the comparison below shows that
    // the value is replaced in place and the order of the sections holds.
    QVERIFY(inifile::writeItem(path, u"保留位数"_s, u"保留位数"_s, u"3"_s));
    QCOMPARE(testfiles::readBytes(path), decimalPlacesThenOnTop);
    QCOMPARE(inifile::readItem(path, u"总在最前"_s, u"总在最前"_s), u"真"_s);

    // A refused item leaves the file as it was.
    QVERIFY(!inifile::writeItem(path, u"字体设置"_s, u"文字字体"_s, u"a\nb"_s));
    QCOMPARE(inifile::readItem(path, u"字体设置"_s, u"文字字体"_s), QString());
    // Comparing the bytes also rules out a leftover [字体设置] header, which reading the item would
    // not reveal.
    QCOMPARE(testfiles::readBytes(path), decimalPlacesThenOnTop);

    // No file is created where the folder is missing.
    QVERIFY(!inifile::writeItem(dir.filePath(u"missing/配置.ini"_s), u"A"_s, u"x"_s, u"1"_s));
}

QTEST_APPLESS_MAIN(TestIniFile)
#include "tst_inifile.moc"
