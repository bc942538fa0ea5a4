// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Amounts in Chinese capitals: the examples of the People's Bank rules for bills, the range, the
// rounding to fen and the text that is no amount.

#include "capitalamount.h"

#include <QTest>

using namespace Qt::StringLiterals;
using capitalamount::Status;

// Checks the conversion of an amount, given as text, to Chinese capitals by running one comparison
// over a table of cases. Qt Test calls capitals_data() first and then runs capitals() once for
// each row, so a new case needs only a new row. Every row pairs the input with both a status and a
// text, and the rows that are refused expect an empty text.
class TestCapitalAmount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void capitals_data();
    void capitals();
};

void TestCapitalAmount::capitals_data()
{
    QTest::addColumn<QString>("amount");
    // Each row below must stream its values in this column order and with these exact types, since
    // QFETCH reads them back by name and type.
    QTest::addColumn<Status>("status");
    QTest::addColumn<QString>("capitals");

    const Status ok = Status::Written;
    // The rules' own examples
    QTest::newRow("1409.5: a zero inside") << u"1409.5"_s << ok << u"壹仟肆佰零玖元伍角"_s;
    QTest::newRow("6007.14: a run of zeros") << u"6007.14"_s << ok << u"陆仟零柒元壹角肆分"_s;
    // The 角 digit is 0 while the fen digit is 2, so 零 holds the empty place: 元零贰分.
    QTest::newRow("16409.02: zero 角 before a fen")
        << u"16409.02"_s << ok << u"壹万陆仟肆佰零玖元零贰分"_s;
    QTest::newRow("325.04") << u"325.04"_s << ok << u"叁佰贰拾伍元零肆分"_s;
    // The 0 before the decimal point gets no 零 here: 1680 ends at 捌拾, and 元叁角 follows directly.
    QTest::newRow("1680.32: zero 元 place before a 角")
        << u"1680.32"_s << ok << u"壹仟陆佰捌拾元叁角贰分"_s;
    QTest::newRow("107000.53: zero 万 place")
        << u"107000.53"_s << ok << u"壹拾万零柒仟元伍角叁分"_s;
    QTest::newRow("100: 整 after 元") << u"100"_s << ok << u"壹佰元整"_s;
    QTest::newRow("10: 壹 before 拾") << u"10"_s << ok << u"壹拾元整"_s;
    QTest::newRow("100000001: zero across 亿") << u"100000001"_s << ok << u"壹亿零壹元整"_s;
    QTest::newRow("0.05: fen alone") << u"0.05"_s << ok << u"伍分"_s;
    QTest::newRow("0.5: 角 alone, no 整") << u"0.5"_s << ok << u"伍角"_s;
    QTest::newRow("-5") << u"-5"_s << ok << u"负伍元整"_s;
    QTest::newRow("0") << u"0"_s << ok << u"零元整"_s;
    QTest::newRow("1234.56") << u"1234.56"_s << ok << u"壹仟贰佰叁拾肆元伍角陆分"_s;
    QTest::newRow("1000.5") << u"1000.5"_s << ok << u"壹仟元伍角"_s;
    // Groups of four: 万, 亿, 万亿
    QTest::newRow("10010000") << u"10010000"_s << ok << u"壹仟零壹万元整"_s;
    QTest::newRow("100010000") << u"100010000"_s << ok << u"壹亿零壹万元整"_s;
    QTest::newRow("110000000") << u"110000000"_s << ok << u"壹亿壹仟万元整"_s;
    // 10^12 is 10000 times 亿, so 万 stands directly before 亿, and the empty groups below add
    // neither a unit nor 零.
    QTest::newRow("1e12") << u"1000000000000"_s << ok << u"壹万亿元整"_s;
    QTest::newRow("1000000010000") << u"1000000010000"_s << ok << u"壹万亿零壹万元整"_s;
    // Rounded to fen, half away from zero
    QTest::newRow("1234.565 rounds up") << u"1234.565"_s << ok << u"壹仟贰佰叁拾肆元伍角柒分"_s;
    // Half a fen becomes a whole one, so the sign stays: -0.005 gives -0.01.
    QTest::newRow("-0.005 rounds away from zero") << u"-0.005"_s << ok << u"负壹分"_s;
    QTest::newRow("0.004 rounds to nothing") << u"0.004"_s << ok << u"零元整"_s;
    // As the boxes show amounts
    QTest::newRow("grouped, after ￥") << u"￥1,234.56"_s << ok << u"壹仟贰佰叁拾肆元伍角陆分"_s;
    // 万 and 亿 multiply, 元 and 块 change nothing, as the evaluator reads them
    QTest::newRow("3.5万") << u"3.5万"_s << ok << u"叁万伍仟元整"_s;
    QTest::newRow("1.2亿") << u"1.2亿"_s << ok << u"壹亿贰仟万元整"_s;
    QTest::newRow("万 after ￥ and grouping")
        << u"￥1,234.5678万"_s << ok << u"壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元整"_s;
    QTest::newRow("万 leaves a fraction") << u"1.23456万"_s << ok << u"壹万贰仟叁佰肆拾伍元陆角"_s;
    // The multiplier has to apply before the rounding: 0.00001 × 10000 is 0.1, or 壹角, while
    // rounding to fen first would leave 0.
    QTest::newRow("万 of a small fraction") << u"0.00001万"_s << ok << u"壹角"_s;
    QTest::newRow("亿元, negative") << u"-2.5亿元"_s << ok << u"负贰亿伍仟万元整"_s;
    QTest::newRow("块") << u"30块"_s << ok << u"叁拾元整"_s;
    QTest::newRow("万 after an exponent") << u"1e3万"_s << ok << u"壹仟万元整"_s;
    // The range
    QTest::newRow("largest")
        << u"9999999999999999.99"_s << ok
        << u"玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_s;
    QTest::newRow("largest, grouped, negative")
        << u"-9,999,999,999,999,999.99"_s << ok
        << u"负玖仟玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分"_s;
    QTest::newRow("10^16") << u"10000000000000000"_s << Status::OutOfRange << QString();
    // The range applies to the rounded amount: the half fen carries through every 9 and gives
    // 10^16, one fen above the largest.
    QTest::newRow("rounds past the largest")
        << u"9999999999999999.995"_s << Status::OutOfRange << QString();
    QTest::newRow("exponent form") << u"1e60"_s << Status::OutOfRange << QString();
    // No amount
    QTest::newRow("empty") << QString() << Status::NoAmount << QString();
    QTest::newRow("words") << u"午饭"_s << Status::NoAmount << QString();
    QTest::newRow("an expression") << u"1+2"_s << Status::NoAmount << QString();
    QTest::newRow("a comma that groups nothing") << u"1,23"_s << Status::NoAmount << QString();
    QTest::newRow("two multipliers") << u"2万5千"_s << Status::NoAmount << QString();
    QTest::newRow("万 alone") << u"万"_s << Status::NoAmount << QString();
    QTest::newRow("a blank before 万") << u"3.5 万"_s << Status::NoAmount << QString();
    QTest::newRow("万 after 元") << u"3.5元万"_s << Status::NoAmount << QString();
}

void TestCapitalAmount::capitals()
{
    QFETCH(QString, amount);
    QFETCH(Status, status);
    QFETCH(QString, capitals);

    // The status is compared first because a failed QCOMPARE leaves the function, so a wrong
    // status is reported rather than the text that differs with it.
    const capitalamount::Capitals got = capitalamount::capitalsOf(amount);
    QCOMPARE(got.status, status);
    QCOMPARE(got.text, capitals);
}

// Runs on a QCoreApplication, so the test needs no display.
QTEST_GUILESS_MAIN(TestCapitalAmount)
#include "tst_capitalamount.moc"
