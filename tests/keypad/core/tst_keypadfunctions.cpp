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

// What the keypad box shows when a guard refuses the value.
const QString errorText = u"错误！除数为0"_s;

// A whole number of `digits` digits: the input check allows no exponent.
QString hugeNumberText(int digits)
{
    // The result is 10^(digits - 1), so hugeNumberText(200) is 1e199 written out in full. With
    // digits at 1 no zeros follow and the text is "1"; smaller counts are not meant.
    return u'1' + QString(digits - 1, u'0');
}

} // namespace

// Qt Test finds the private slots through the meta-object, pairs each test with the slot of the
// same name plus "_data", and runs it once per row. A renamed test has to take its data slot
// along, and QFETCH must name a column with exactly the type that addColumn gave it.
class TestKeypadFunctions : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void inputCheck_data();
    void inputCheck();
    void functionText_data();
    void functionText();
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
    // The check looks at which characters occur, not at whether they form a number, so misplaced
    // points and minus signs pass under both patterns.
    QTest::newRow("not well-formed") << u"1.2.3"_s << true << true;
    QTest::newRow("lone minus") << u"-"_s << true << true;
    QTest::newRow("signs anywhere") << u".-9-."_s << true << true;
    // Empty text holds no wrong character, yet both patterns need at least one.
    QTest::newRow("empty") << QString() << false << false;
    // The caret is what separates the two patterns in these rows: Power lets it through, Function
    // does not.
    QTest::newRow("caret inside") << u"2^3"_s << false << true;
    QTest::newRow("caret alone") << u"^"_s << false << true;
    QTest::newRow("plus sign") << u"1+2"_s << false << false;
    QTest::newRow("space") << u"1 2"_s << false << false;
    QTest::newRow("trailing space") << u"12 "_s << false << false;
    QTest::newRow("letter") << u"1e5"_s << false << false;
    QTest::newRow("full-width digits") << u"１２"_s << false << false;
    QTest::newRow("Chinese character") << u"三"_s << false << false;
    // A message left in the box is thus not taken as the operand of the next key.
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

// What each key shows, computed exactly from the decimal the box holds, angles in degrees;
// the values are those of school mathematics (tan 89.9999 = 572957.795...), not of a degree
// factor short of π.
void TestKeypadFunctions::functionText_data()
{
    QTest::addColumn<FunctionKey>("key");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("value"); // a result, not a reason there is none

    const FunctionKey tan = FunctionKey::Tangent;
    const FunctionKey cot = FunctionKey::Cotangent;
    QTest::newRow("sin 30") << FunctionKey::Sine << u"30"_s << 2 << u"0.5"_s << true;
    // Nine places make a small error in the degree factor visible: a residue of 0.0000000005 or
    // more would round to something other than 0.
    QTest::newRow("sin 180 at nine places") << FunctionKey::Sine << u"180"_s << 9 << u"0"_s << true;
    QTest::newRow("cos 90 at nine places") << FunctionKey::Cosine << u"90"_s << 9 << u"0"_s << true;
    QTest::newRow("cos 60") << FunctionKey::Cosine << u"60"_s << 9 << u"0.5"_s << true;
    QTest::newRow("tan near 90") << tan << u"89.9999"_s << 1 << u"572957.8"_s << true;
    // 1/tan(1e-7°) - 1e-7°/3 in radians, to 60 digits: 572957795.130823208186...
    QTest::newRow("tan nearer 90, long")
        << tan << u"89.9999999"_s << 9 << u"572957795.130823208"_s << true;
    // Every odd multiple of 90, however written, has no tangent; every multiple of 180 no
    // cotangent.
    for (const QString &angle : {u"90"_s, u"90.0"_s, u"-90"_s, u"270"_s, u"090"_s, u"-450.000"_s})
        QTest::addRow("tan %s", qPrintable(angle)) << tan << angle << 2 << errorText << false;
    for (const QString &angle : {u"0"_s, u"0.0"_s, u"-0"_s, u"180"_s, u"-360"_s, u"00"_s})
        QTest::addRow("cot %s", qPrintable(angle)) << cot << angle << 2 << errorText << false;
    // 1/tan(1e-17°): the decimal as typed, which no double holds (the nearest is 90).
    QTest::newRow("tan just short of 90, beyond a double")
        << tan << u"89.99999999999999999"_s << 1 << u"5729577951308232087.7"_s << true;
    QTest::newRow("tan 180 is 0") << tan << u"180"_s << 9 << u"0"_s << true;
    // Tangent has no value at 90 but cotangent does, so cotangent cannot rely on the tangent's
    // guard: cos 90 / sin 90 = 0 / 1.
    QTest::newRow("cot 90 is 0") << cot << u"90"_s << 9 << u"0"_s << true;
    QTest::newRow("cot 45") << cot << u"45"_s << 9 << u"1"_s << true;
    QTest::newRow("cot 30") << cot << u"30"_s << 3 << u"1.732"_s << true;
    QTest::newRow("1/x of 0") << FunctionKey::Reciprocal << u"0"_s << 2 << errorText << false;
    // The bound itself is refused, although 1/0.0000001 would be a plain 10000000; 0.0000002 below
    // is accepted.
    QTest::newRow("1/x of the threshold")
        << FunctionKey::Reciprocal << u"0.0000001"_s << 2 << errorText << false;
    QTest::newRow("1/x of minus the threshold")
        << FunctionKey::Reciprocal << u"-0.0000001"_s << 2 << errorText << false;
    // A lone minus passes the input check and so can get this far; it ends as 1/x of 0 does.
    QTest::newRow("1/x of a lone minus")
        << FunctionKey::Reciprocal << u"-"_s << 2 << errorText << false;
    QTest::newRow("1/x of 0.0000002")
        << FunctionKey::Reciprocal << u"0.0000002"_s << 2 << u"5000000"_s << true;
    // Eight of the nine places are needed, and the small result stays in plain decimals, unlike
    // the 1e-8 that a power shows.
    QTest::newRow("1/x of 50000000 at nine places")
        << FunctionKey::Reciprocal << u"50000000"_s << 9 << u"0.00000002"_s << true;
    // 1/-8 is -0.125, exactly between two results at two places; rounding half to even would give
    // -0.12.
    QTest::newRow("1/x of 8, a tie away from zero")
        << FunctionKey::Reciprocal << u"-8"_s << 2 << u"-0.13"_s << true;
    QTest::newRow("square of -3") << FunctionKey::Square << u"-3"_s << 1 << u"9"_s << true;
    QTest::newRow("square of 0.15, exactly")
        << FunctionKey::Square << u"0.15"_s << 9 << u"0.0225"_s << true;
    // (1e199)² = 1e398, past the largest double of about 1.8e308. The result may use an exponent
    // although the input may not.
    QTest::newRow("square beyond a double")
        << FunctionKey::Square << hugeNumberText(200) << 1 << u"1e+398"_s << true;
    // The exact cube is -15.625, again a tie that goes away from zero.
    QTest::newRow("cube of -2.5") << FunctionKey::Cube << u"-2.5"_s << 2 << u"-15.63"_s << true;
    QTest::newRow("square root of 2")
        << FunctionKey::SquareRoot << u"2"_s << 3 << u"1.414"_s << true;
    QTest::newRow("square root of -4: the boxes' words")
        << FunctionKey::SquareRoot << u"-4"_s << 3 << u"超出定义域"_s << false;
    // Reading stops at the second point, so 1.5 is squared to 2.25 and the rest is ignored.
    QTest::newRow("not well-formed: what text to number reads")
        << FunctionKey::Square << u"1.5.3"_s << 2 << u"2.25"_s << true;
}

void TestKeypadFunctions::functionText()
{
    QFETCH(FunctionKey, key);
    QFETCH(QString, text);
    QFETCH(int, places);
    QFETCH(QString, shown);
    QFETCH(bool, value);

    const keypadfunctions::Shown computed = keypadfunctions::functionText(key, text, places);
    QCOMPARE(computed.text, shown);
    // The flag is compared apart from the text, since a caller needs it to tell a result from a
    // message.
    QCOMPARE(computed.value, value);
}

// Powers take doubles and no number of places, so these rows expect double precision and its
// limits, not the exact decimals of the function keys.
void TestKeypadFunctions::power_data()
{
    QTest::addColumn<double>("base");
    QTest::addColumn<double>("exponent");
    QTest::addColumn<QString>("shown");

    QTest::newRow("2 ^ 10") << 2.0 << 10.0 << u"1024"_s;
    QTest::newRow("2 ^ 0.5 is not rounded") << 2.0 << 0.5 << u"1.4142135623730951"_s;
    QTest::newRow("a small power is not rounded and keeps exponent form")
        << 10.0 << -8.0 << u"1e-8"_s;
    // Division by zero shows the word for infinity here, not the error text of the reciprocal key.
    QTest::newRow("0 ^ -1") << 0.0 << -1.0 << u"无穷大"_s;
    QTest::newRow("negative base, fractional exponent") << -8.0 << 0.5 << u"非数字"_s;
    // 10^400 overflows a double to infinity, so it reads the same as 0 ^ -1.
    QTest::newRow("beyond the range") << 10.0 << 400.0 << u"无穷大"_s;
}

void TestKeypadFunctions::power()
{
    QFETCH(double, base);
    QFETCH(double, exponent);
    QFETCH(QString, shown);

    QCOMPARE(keypadfunctions::powerText(base, exponent), shown);
}

// No application object is created, so the functions under test must work without one.
QTEST_APPLESS_MAIN(TestKeypadFunctions)
#include "tst_keypadfunctions.moc"
