// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "keypadfunctions.h"
#include "numbertext.h"

#include <QTest>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;
using keypadfunctions::FunctionKey;
using keypadfunctions::InputPattern;

namespace {

// Exercises the calculations behind the keypad's keys without opening a window. A text first has
// to pass a character check, which is looser for the power key than for the function keys. A
// function key then turns the text into a number or, where a guard steps in, into no value at all;
// numbertext rounds the number to the decimal places for display. Powers take two numbers and go
// straight to text, without rounding.
constexpr double infinity = std::numeric_limits<double>::infinity();
// NaN is unequal to itself under ==, but QCOMPARE takes two NaNs as equal, so it can stand as an
// expected value in the table.
constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// What the keypad box shows when a guard refuses the value.
const QString errorText = u"错误！除数为0"_s;

// A whole number of `digits` digits: the input check allows no exponent.
QString hugeNumberText(int digits)
{
    // The leading 1 counts as a digit: 200 gives a 1 and 199 zeros, that is 1e199, whose square
    // passes the largest double of about 1.8e308.
    return u'1' + QString(digits - 1, u'0');
}

} // namespace

class TestKeypadFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inputCheck_data();
    void inputCheck();
    void functionValue_data();
    void functionValue();
    void power_data();
    void power();
};

void TestKeypadFunctions::inputCheck_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("functionKeys");
    QTest::addColumn<bool>("powerKey");

    QTest::newRow("number") << u"12.5"_s << true << true;
    QTest::newRow("negative number") << u"-0.25"_s << true << true;
    // The check looks at which characters occur, not at whether they form a number, so this and
    // the two rows below pass.
    QTest::newRow("not well-formed") << u"1.2.3"_s << true << true;
    QTest::newRow("lone minus") << u"-"_s << true << true;
    QTest::newRow("signs anywhere") << u".-9-."_s << true << true;
    QTest::newRow("empty") << QString() << false << false;
    // The caret is what separates the two patterns: the power key accepts it, the function keys
    // refuse it.
    QTest::newRow("caret inside") << u"2^3"_s << false << true;
    QTest::newRow("caret alone") << u"^"_s << false << true;
    QTest::newRow("plus sign") << u"1+2"_s << false << false;
    QTest::newRow("space") << u"1 2"_s << false << false;
    QTest::newRow("trailing space") << u"12 "_s << false << false;
    QTest::newRow("letter") << u"1e5"_s << false << false;
    // Unicode classes these as digits too, so a check by Unicode digit class would wrongly let
    // them in.
    QTest::newRow("full-width digits") << u"１２"_s << false << false;
    QTest::newRow("Chinese character") << u"三"_s << false << false;
    // The error text has to fail both patterns, so that a key pressed while it is shown does not
    // calculate with it.
    QTest::newRow("error text") << errorText << false << false;
}

void TestKeypadFunctions::inputCheck()
{
    QFETCH(QString, text);
    QFETCH(bool, functionKeys);
    QFETCH(bool, powerKey);

    QCOMPARE(keypadfunctions::passesInputCheck(text, InputPattern::Function), functionKeys);
    QCOMPARE(keypadfunctions::passesInputCheck(text, InputPattern::Power), powerKey);
}

void TestKeypadFunctions::functionValue_data()
{
    QTest::addColumn<FunctionKey>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("guarded");
    QTest::addColumn<double>("value"); // unrounded
    QTest::addColumn<QString>("shown");

    // The degree factor 3.1415926535 falls short of pi, and the unrounded values show it.
    QTest::newRow("sin 30") << FunctionKey::Sine << u"30"_s << 2 << false << 0.49999999998703948
                            << u"0.5"_s;
    // The factor is about 9e-11 short of pi, and near 180 degrees the sine is about that
    // shortfall; at nine places it rounds to 0.
    QTest::newRow("sin 180") << FunctionKey::Sine << u"180"_s << 9 << false
                             << 8.9793184339523181e-11 << u"0"_s;
    QTest::newRow("cos 90") << FunctionKey::Cosine << u"90"_s << 9 << false
                            << 4.4896592169761591e-11 << u"0"_s;
    // The guard goes by the text: "90" is refused, while "90.0" and "-90" below are calculated.
    // The value 0.0 in a guarded row is a filler that the test does not read.
    QTest::newRow("tan of the text 90")
        << FunctionKey::Tangent << u"90"_s << 2 << true << 0.0 << errorText;
    QTest::newRow("tan 90.0") << FunctionKey::Tangent << u"90.0"_s << 2 << false
                              << 22273405433.95435 << u"22273405433.95"_s;
    QTest::newRow("tan -90") << FunctionKey::Tangent << u"-90"_s << 2 << false << -22273405433.95435
                             << u"-22273405433.95"_s;
    // At 270 degrees the shortfall is three times that at 90, so the result is a third of the one
    // for 90.0.
    QTest::newRow("tan 270") << FunctionKey::Tangent << u"270"_s << 2 << false << 7424468477.9847832
                             << u"7424468477.98"_s;
    QTest::newRow("cot of the text 0")
        << FunctionKey::Cotangent << u"0"_s << 2 << true << 0.0 << errorText;
    QTest::newRow("cot 45") << FunctionKey::Cotangent << u"45"_s << 9 << false << 1.0000000000448968
                            << u"1"_s;
    QTest::newRow("cot 180") << FunctionKey::Cotangent << u"180"_s << 2 << false
                             << -11136702716.977173 << u"-11136702716.98"_s;
    QTest::newRow("cot 0.0") << FunctionKey::Cotangent << u"0.0"_s << 2 << false << infinity
                             << u"无穷大"_s;
    // The minus survives as a negative zero, which turns the infinity negative.
    QTest::newRow("cot -0") << FunctionKey::Cotangent << u"-0"_s << 2 << false << -infinity
                            << u"负无穷大"_s;
    // The threshold itself is refused, with either sign; 0.0000002 below is the first value tested
    // that gets through.
    QTest::newRow("1/x of the threshold")
        << FunctionKey::Reciprocal << u"0.0000001"_s << 2 << true << 0.0 << errorText;
    QTest::newRow("1/x of minus the threshold")
        << FunctionKey::Reciprocal << u"-0.0000001"_s << 2 << true << 0.0 << errorText;
    // A lone minus passes the input check but holds no digits; it is refused as a zero divisor.
    QTest::newRow("1/x of a lone minus")
        << FunctionKey::Reciprocal << u"-"_s << 2 << true << 0.0 << errorText;
    QTest::newRow("1/x of 0.0000002")
        << FunctionKey::Reciprocal << u"0.0000002"_s << 2 << false << 5000000.0 << u"5000000"_s;
    // The rounded text has no exponent form, so 2e-8 is written out in full.
    QTest::newRow("1/x of 50000000 at nine places")
        << FunctionKey::Reciprocal << u"50000000"_s << 9 << false << 2e-8 << u"0.00000002"_s;
    QTest::newRow("1/x of -4") << FunctionKey::Reciprocal << u"-4"_s << 2 << false << -0.25
                               << u"-0.25"_s;
    QTest::newRow("square of -3") << FunctionKey::Square << u"-3"_s << 1 << false << 9.0 << u"9"_s;
    QTest::newRow("square beyond the range")
        << FunctionKey::Square << hugeNumberText(200) << 1 << false << infinity << u"无穷大"_s;
    QTest::newRow("cube of -2.5") << FunctionKey::Cube << u"-2.5"_s << 1 << false << -15.625
                                  << u"-15.6"_s;
    QTest::newRow("square root of 2")
        << FunctionKey::SquareRoot << u"2"_s << 3 << false << 1.4142135623730951 << u"1.414"_s;
    QTest::newRow("square root of -4")
        << FunctionKey::SquareRoot << u"-4"_s << 3 << false << notANumber << u"非数字"_s;
    // The number is read up to the second point: 1.5 squared is 2.25.
    QTest::newRow("not well-formed number")
        << FunctionKey::Square << u"1.5.3"_s << 2 << false << 2.25 << u"2.25"_s;
}

void TestKeypadFunctions::functionValue()
{
    QFETCH(FunctionKey, key);
    QFETCH(QString, text);
    QFETCH(int, places);
    QFETCH(bool, guarded);
    QFETCH(double, value);
    QFETCH(QString, shown);

    const std::optional<double> computed = keypadfunctions::functionValue(key, text);
    QCOMPARE(!computed.has_value(), guarded);
    if (guarded) {
        // With no value to round, the text compared is the constant shown for a refused divisor.
        // The return below matters, as reading an empty optional is undefined.
        QCOMPARE(keypadfunctions::divisorIsZeroText.toString(), shown);
        return;
    }
    // QCOMPARE allows doubles a relative difference of about 1e-12, fine enough to tell
    // 0.49999999998703948 from 0.5.
    QCOMPARE(*computed, value);
    QCOMPARE(numbertext::roundedText(*computed, places), shown);
}

void TestKeypadFunctions::power_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("exponent");
    QTest::addColumn<QString>("shown");

    QTest::newRow("2 ^ 10") << 2.0 << 10.0 << u"1024"_s;
    QTest::newRow("2 ^ 0.5 is not rounded") << 2.0 << 0.5 << u"1.4142135623730951"_s;
    // Unlike the function keys' rounded text, a power keeps the exponent, which the input check
    // would refuse because of the "e".
    QTest::newRow("a small power is not rounded and keeps exponent form")
        << 10.0 << -8.0 << u"1e-8"_s;
    QTest::newRow("0 ^ -1") << 0.0 << -1.0 << u"无穷大"_s;
    QTest::newRow("negative base, fractional exponent") << -8.0 << 0.5 << u"非数字"_s;
    QTest::newRow("beyond the range") << 10.0 << 400.0 << u"无穷大"_s;
}

void TestKeypadFunctions::power()
{
    QFETCH(double, base);
    QFETCH(double, exponent);
    QFETCH(QString, shown);

    QCOMPARE(keypadfunctions::powerText(base, exponent), shown);
}

QTEST_APPLESS_MAIN(TestKeypadFunctions)
#include "tst_keypadfunctions.moc"
