// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"
#include "numbertext.h"

#include <QTest>

#include <bit>
#include <charconv>
#include <climits>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

// Checks the conversions between numbers and their display text, first against tables of fixed
// cases and then against a large set of random doubles. Qt Test runs each slot once per row that
// its partner ending in _data has added, so a new case is normally just a new row. Doubles are
// compared by bit pattern and texts character by character. The closing round trip reduces texts
// to sign, digits and power of ten, which lets it compare the helper's notation with that of
// std::to_chars, and also sends each text through the evaluator.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Bitwise equality: tells 0 from -0 and never rounds like QCOMPARE's fuzzy double comparison.
bool sameDouble(double a, double b)
{
    // With == a NaN would differ from itself and 0 would equal -0; comparing the 64 bits gives the
    // opposite answer in both cases.
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

// Seventeen significant digits are enough to tell any two doubles apart, so a failure message
// shows exactly which value came out.
QByteArray describe(double value)
{
    return QByteArray::number(value, 'g', 17);
}

// A decimal text's sign, significant digits (no leading or trailing zeros) and the power of ten
// of the first of them, whether it is written positionally or with an exponent: 1200, 1.2e+3 and
// 0.0012e6 all give 12 and 3.
struct Digits
{
    bool negative = false;
    // Empty for zero, in which case exponent stays 0 however the zero was written.
    std::string digits;
    int exponent = 0;
    bool operator==(const Digits &) const = default;
};

// Splits off the sign, then the exponent, then locates the point in what remains. For 0.0012e6 the
// exponent is 6, one digit stands before the point, the joined digits are 00012 and the first
// nonzero one is at index 3, giving 12 and 1 - 1 - 3 + 6 = 3.
Digits digitsOf(std::string_view text)
{
    Digits result;
    if (!text.empty() && text.front() == '-') {
        result.negative = true;
        text.remove_prefix(1);
    }
    int exponent = 0;
    if (const auto e = text.find_first_of("eE"); e != std::string_view::npos) {
        std::string_view power = text.substr(e + 1);
        // std::from_chars accepts a minus but no plus, so the exponent of 1e+21 would stay 0 if
        // the plus were left in place.
        if (!power.empty() && power.front() == '+')
            power.remove_prefix(1);
        std::from_chars(power.data(), power.data() + power.size(), exponent);
        text = text.substr(0, e);
    }
    const auto point = text.find('.');
    // Counted after the exponent has been cut off, so that a text without a point, such as 12e5,
    // counts two digits here and not four characters.
    const int beforePoint = static_cast<int>(point == std::string_view::npos ? text.size() : point);
    std::string digits;
    for (char c : text) {
        if (c != '.')
            digits.push_back(c);
    }
    const auto first = digits.find_first_not_of('0');
    // The sign survives, so -0 and 0 still compare as different.
    if (first == std::string::npos)
        return result; // zero
    // Cutting the tail first leaves the index in first valid, and a nonzero digit is known to
    // exist by now, so the search cannot fail.
    digits.erase(digits.find_last_not_of('0') + 1);
    result.digits = digits.substr(first);
    result.exponent = beforePoint - 1 - static_cast<int>(first) + exponent;
    return result;
}

// Shows the digits as a whole number, which shifts the power: 12 with exponent 3 prints as 12 x
// 10^2, since 3 - 2 + 1 = 2.
QByteArray describe(const Digits &digits)
{
    return QByteArray(digits.negative ? "-" : "") + digits.digits.c_str() + " x 10^" +
           QByteArray::number(digits.exponent - static_cast<int>(digits.digits.size()) + 1);
}

} // namespace

// QFETCH finds a column by the name and type of the variable it declares, so renaming a column or
// changing its type must be done in both the _data slot and its test.
class TestNumberText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void textToNumber_data();
    void textToNumber();
    void numberToText_data();
    void numberToText();
    void toInteger_data();
    void toInteger();
    void roundedText_data();
    void roundedText();
    void resultText_data();
    void resultText();
    void roundedResultText_data();
    void roundedResultText();
    void roundTrip_data();
    void roundTrip();
};

// The expected rule is that the longest leading part that forms a number counts and the rest is
// ignored, with 0 when there is no such part. Values beyond the double range become infinity or a
// zero that keeps its sign.
void TestNumberText::textToNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");

    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << u"abc"_s << 0.0;
    QTest::newRow("minus alone") << u"-"_s << 0.0;
    QTest::newRow("plus alone") << u"+"_s << 0.0;
    QTest::newRow("point alone") << u"."_s << 0.0;
    QTest::newRow("minus and point") << u"-."_s << 0.0;
    QTest::newRow("exponent alone") << u"e5"_s << 0.0;
    // Unicode classes this character as a decimal digit, but only ASCII digits are to be read, so
    // a check based on QChar::isDigit would fail here.
    QTest::newRow("full-width digit") << u"３"_s << 0.0;
    QTest::newRow("infinity word") << u"无穷大"_s << 0.0;

    QTest::newRow("integer") << u"42"_s << 42.0;
    QTest::newRow("plus sign") << u"+3"_s << 3.0;
    QTest::newRow("negative decimal") << u"-0.25"_s << -0.25;
    QTest::newRow("leading point") << u".5"_s << 0.5;
    QTest::newRow("negative leading point") << u"-.5"_s << -0.5;
    QTest::newRow("trailing point") << u"5."_s << 5.0;
    QTest::newRow("second point ends the number") << u"1.2.3"_s << 1.2;
    QTest::newRow("exponent then letter") << u"1e5x"_s << 100000.0;
    // An e belongs to the number only if at least one digit follows it, with or without a sign
    // between; otherwise the number ends before the e.
    QTest::newRow("exponent without digits") << u"1e"_s << 1.0;
    QTest::newRow("exponent sign without digits") << u"1e+"_s << 1.0;
    QTest::newRow("capital exponent") << u"2.5E-7"_s << 2.5e-7;
    QTest::newRow("exponent with plus") << u"1e+21"_s << 1e21;
    QTest::newRow("point before exponent") << u"1.e3"_s << 1000.0;
    QTest::newRow("formula") << u"3.33=3.33"_s << 3.33;
    QTest::newRow("chinese after number") << u"3元"_s << 3.0;
    QTest::newRow("negative zero") << u"-0"_s << -0.0;
    QTest::newRow("many digits") << u"0.1000000000000000055511151231257827"_s << 0.1;

    QTest::newRow("largest double")
        << u"1.7976931348623157e308"_s << std::numeric_limits<double>::max();
    QTest::newRow("smallest subnormal") << u"5e-324"_s << std::numeric_limits<double>::denorm_min();
    // The smallest subnormal is about 4.94e-324 and half of it about 2.47e-324, so 3e-324 lies
    // nearer to it than to zero.
    QTest::newRow("nearest subnormal") << u"3e-324"_s << std::numeric_limits<double>::denorm_min();

    QTest::newRow("overflow") << u"1e400"_s << infinity;
    QTest::newRow("negative overflow") << u"-1e400"_s << -infinity;
    // Lies more than half a step above the largest double, so rounding to nearest gives infinity
    // although the exponent is still 308.
    QTest::newRow("overflow by rounding") << u"1.7976931348623159e308"_s << infinity;
    QTest::newRow("overflow by digits") << (u"1"_s + QString(400, u'0')) << infinity;
    // Neither the exponent nor the digits settle the range alone: this is 1e315, too large, while
    // 0.0001e310 below is 1e306 and fits.
    QTest::newRow("overflow with leading fraction zeros") << u"0.00001e320"_s << infinity;
    // This exponent does not fit in a 64-bit integer, so reading it must not wrap round to a small
    // or negative power.
    QTest::newRow("overflow by huge exponent") << u"1e99999999999999999999"_s << infinity;
    QTest::newRow("underflow") << u"1e-400"_s << 0.0;
    QTest::newRow("negative underflow") << u"-1e-400"_s << -0.0;
    QTest::newRow("underflow by leading zeros") << (u"0."_s + QString(400, u'0') + u"1"_s) << 0.0;
    // Equals 1e-325, less than half the smallest subnormal, so it rounds to zero.
    QTest::newRow("underflow with integer digits") << u"100000e-330"_s << 0.0;
    QTest::newRow("underflow by huge exponent") << u"-1e-99999999999999999999"_s << -0.0;
    QTest::newRow("in range with large exponent") << u"0.0001e310"_s << 1e306;
    // Zero digits stay zero whatever the power, so a huge exponent alone must not lead to
    // infinity.
    QTest::newRow("zero with huge exponent") << u"0e99999999999999999999"_s << 0.0;
}

void TestNumberText::textToNumber()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    const double actual = numbertext::textToNumber(text);
    QVERIFY2(sameDouble(actual, number), describe(actual));
}

// Positional form covers magnitudes from 1e-7 up to but not including 1e21, and exponent form the
// rest. The rows built with std::nextafter sit one double inside or outside those limits, so
// moving a limit even slightly breaks a row.
void TestNumberText::numberToText_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<QString>("text");

    QTest::newRow("zero") << 0.0 << u"0"_s;
    // The sign is dropped here, so negative zero is the one non-NaN value whose text does not read
    // back to the same bits.
    QTest::newRow("negative zero") << -0.0 << u"0"_s;
    QTest::newRow("whole") << 3.0 << u"3"_s;
    QTest::newRow("half") << 2.5 << u"2.5"_s;
    QTest::newRow("negative quarter") << -0.25 << u"-0.25"_s;
    QTest::newRow("shortest tenth") << 0.1 << u"0.1"_s;
    QTest::newRow("sum off by one ulp") << 0.1 + 0.2 << u"0.30000000000000004"_s;
    QTest::newRow("third") << 1.0 / 3.0 << u"0.3333333333333333"_s;
    QTest::newRow("two to the 53") << 9007199254740992.0 << u"9007199254740992"_s;
    // The shortest form has 17 digits but the number needs 21 positions, so four zeros fill the
    // places up to the units.
    QTest::newRow("trailing zeros written") << 1.2345678901234568e20 << u"123456789012345680000"_s;
    QTest::newRow("largest positional") << std::nextafter(1e21, 0.0) << u"999999999999999900000"_s;
    QTest::newRow("smallest exponent form above") << 1e21 << u"1e+21"_s;
    QTest::newRow("negative large") << -2.5e300 << u"-2.5e+300"_s;
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << u"1.7976931348623157e+308"_s;
    QTest::newRow("smallest positional") << 1e-7 << u"0.0000001"_s;
    QTest::newRow("small positional") << -2.5e-7 << u"-0.00000025"_s;
    QTest::newRow("largest exponent form below")
        << std::nextafter(1e-7, 0.0) << u"9.999999999999998e-8"_s;
    QTest::newRow("small exponent form") << 1.5e-8 << u"1.5e-8"_s;
    QTest::newRow("smallest subnormal") << std::numeric_limits<double>::denorm_min() << u"5e-324"_s;
    QTest::newRow("positive infinity") << infinity << u"无穷大"_s;
    QTest::newRow("negative infinity") << -infinity << u"负无穷大"_s;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << u"非数字"_s;
}

void TestNumberText::numberToText()
{
    QFETCH(double, number);
    QFETCH(QString, text);
    QCOMPARE(numbertext::numberToText(number), text);
}

// Fractions are cut towards zero, values outside the int range stop at its nearer end, and NaN
// gives 0. Casting such values directly would be undefined behaviour in C++, so the limits have to
// be tested before the cast.
void TestNumberText::toInteger_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("integer");

    QTest::newRow("positive fraction") << 2.9 << 2;
    QTest::newRow("negative fraction") << -2.9 << -2;
    QTest::newRow("negative below one") << -0.5 << 0;
    QTest::newRow("largest int") << 2147483647.0 << INT_MAX;
    QTest::newRow("just above largest int") << 2147483647.9 << INT_MAX;
    QTest::newRow("smallest int") << -2147483648.0 << INT_MIN;
    QTest::newRow("just below smallest int") << -2147483648.9 << INT_MIN;
    QTest::newRow("too large") << 3e9 << INT_MAX;
    QTest::newRow("too small") << -3e9 << INT_MIN;
    QTest::newRow("positive infinity") << infinity << INT_MAX;
    QTest::newRow("negative infinity") << -infinity << INT_MIN;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 0;
}

void TestNumberText::toInteger()
{
    QFETCH(double, number);
    QFETCH(int, integer);
    QCOMPARE(numbertext::toInteger(number), integer);
}

void TestNumberText::roundedText_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");

    // Halves of the shown decimal round away from zero, whatever the binary value below it.
    QTest::newRow("2.675 up") << 2.675 << 2 << u"2.68"_s;
    // The stored double is about 1.00499999999999989, so rounding the binary value would give 1;
    // rounding the shortest text 1.005 meets a tie and goes up.
    QTest::newRow("1.005 up") << 1.005 << 2 << u"1.01"_s;
    QTest::newRow("0.125 up") << 0.125 << 2 << u"0.13"_s;
    QTest::newRow("2.665 up") << 2.665 << 2 << u"2.67"_s;
    QTest::newRow("negative half away from zero") << -2.5 << 0 << u"-3"_s;
    QTest::newRow("half to whole") << 0.5 << 0 << u"1"_s;
    // Adding 0.5 and taking the floor would fail here, because that sum rounds to exactly 1.0.
    QTest::newRow("just below half") << 0.49999999999999994 << 0 << u"0"_s;
    QTest::newRow("half at first place") << 0.005 << 2 << u"0.01"_s;

    QTest::newRow("round down") << 3.3333 << 1 << u"3.3"_s;
    QTest::newRow("ten thirds") << 10.0 / 3.0 << 2 << u"3.33"_s;
    QTest::newRow("no padding") << 5.0 / 2.0 << 2 << u"2.5"_s;
    QTest::newRow("whole value") << 7.0 << 3 << u"7"_s;
    QTest::newRow("trailing zeros removed") << 1.2049 << 2 << u"1.2"_s;
    // Once no nonzero digit is left the minus sign must go too, so the text is never -0.
    QTest::newRow("negative to zero") << -0.001 << 2 << u"0"_s;
    QTest::newRow("negative zero") << -0.0 << 2 << u"0"_s;
    QTest::newRow("carry into new digit") << 9.999 << 2 << u"10"_s;
    QTest::newRow("negative carry") << -99.96 << 1 << u"-100"_s;
    QTest::newRow("tiny to zero") << 1e-10 << 2 << u"0"_s;
    // Even the first significant digit lies past the last kept place: 0.0000000|95 keeps only
    // zeros, and the dropped 9 carries a 1 into the seventh place.
    QTest::newRow("tiny rounds up at first place") << 0.000000095 << 7 << u"0.0000001"_s;
    // Rounded to at most nine places, a small result is written out: 1/50000000 is 2e-8.
    QTest::newRow("small result at nine places") << 1.0 / 50000000 << 9 << u"0.00000002"_s;
    QTest::newRow("small result rounded up at eight places") << 1.5e-8 << 8 << u"0.00000002"_s;
    QTest::newRow("negative small result") << -2.5e-8 << 8 << u"-0.00000003"_s;
    QTest::newRow("last of nine places") << 1e-9 << 9 << u"0.000000001"_s;
    // The value has nine decimals, so ten places change nothing and the ordinary form for a number
    // below 1e-7 remains.
    QTest::newRow("more than nine places keep exponent form") << 1.5e-8 << 10 << u"1.5e-8"_s;
    QTest::newRow("large unchanged") << 1e300 << 2 << u"1e+300"_s;
    QTest::newRow("exponent form kept") << 1e21 << 2 << u"1e+21"_s;
    QTest::newRow("largest positional unchanged")
        << std::nextafter(1e21, 0.0) << 0 << u"999999999999999900000"_s;
    QTest::newRow("negative places act as zero") << 2.5 << -3 << u"3"_s;
    // An expression such as places + 1 would overflow an int here, so the place count must be
    // compared or limited before it is used in sums.
    QTest::newRow("most places") << 0.1 + 0.2 << INT_MAX << u"0.30000000000000004"_s;
    QTest::newRow("nine places") << 1.0 / 3.0 << 9 << u"0.333333333"_s;
    QTest::newRow("positive infinity") << infinity << 2 << u"无穷大"_s;
    QTest::newRow("negative infinity") << -infinity << 2 << u"负无穷大"_s;
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << 2 << u"非数字"_s;
}

void TestNumberText::roundedText()
{
    QFETCH(double, number);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(numbertext::roundedText(number, places), text);
}

// The digits are read as a fraction after a point, moved right by pointPosition: 25000 with 1 is
// 0.25 x 10, or 2.5. A minus sign does not count as a position, so -125 with 0 is -0.125.
void TestNumberText::resultText_data()
{
    QTest::addColumn<QString>("digits");
    QTest::addColumn<int>("pointPosition");
    QTest::addColumn<QString>("text");

    const QString fifty = u"12345678901234567890123456789012345678901234567890"_s;
    QTest::newRow("trailing zeros left out") << u"25000"_s << 1 << u"2.5"_s;
    QTest::newRow("negative") << u"-125"_s << 0 << u"-0.125"_s;
    QTest::newRow("zero, never negative") << u"-000"_s << 0 << u"0"_s;
    QTest::newRow("small, positional") << u"1"_s << -6 << u"0.0000001"_s;
    QTest::newRow("smaller, exponent form") << u"15"_s << -7 << u"1.5e-8"_s;
    // The upper limit for positional form is 50 digits here, not the 21 that numberToText allows;
    // the small end still switches below 1e-7.
    QTest::newRow("50 digits before the point") << fifty << 50 << fifty;
    QTest::newRow("whole number with zeros") << u"1"_s << 50 << u"1"_s + QString(49, u'0');
    // The expected text takes the leading 1 before the point and chops the final 0 of fifty, since
    // trailing zeros are left out; the exponent is 51 - 1 = 50.
    QTest::newRow("51 digits: exponent form")
        << fifty << 51 << u"1."_s + fifty.mid(1).chopped(1) + u"e+50"_s;
    // Far above the largest double, so this passes only if the digits are never converted to one.
    QTest::newRow("far beyond") << u"-9"_s << 1000 << u"-9e+999"_s;
}

void TestNumberText::resultText()
{
    QFETCH(QString, digits);
    QFETCH(int, pointPosition);
    QFETCH(QString, text);
    QCOMPARE(numbertext::resultText(digits.toStdString(), pointPosition), text);
}

// Rounding a result works on its decimal digits, all of them.
void TestNumberText::roundedResultText_data()
{
    QTest::addColumn<QString>("result");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("text");

    QTest::newRow("tie up") << u"2.675"_s << 2 << u"2.68"_s;
    QTest::newRow("negative tie away from zero") << u"-0.125"_s << 2 << u"-0.13"_s;
    // As a double this would become exactly 0.125 and round to 0.13; only working on the text sees
    // that it is below the tie.
    QTest::newRow("just below a tie") << u"0.12499999999999999999999999999999"_s << 2 << u"0.12"_s;
    QTest::newRow("carry through nines") << u"99.9999999999999999999999"_s << 9 << u"100"_s;
    // Passing through a double would keep at most 17 significant digits and lose the rest of these
    // 31.
    QTest::newRow("every digit of a long integer")
        << u"1267650600228229401496703205376"_s << 9 << u"1267650600228229401496703205376"_s;
    QTest::newRow("many places") << u"14285714.285714285714285714285714285714285714285714"_s << 9
                                 << u"14285714.285714286"_s;
    // Written out this is 0.0000000005, a tie at the ninth place, so it rounds up to the last
    // place that can be shown.
    QTest::newRow("exponent form, small, written out") << u"5e-10"_s << 9 << u"0.000000001"_s;
    QTest::newRow("residue of a cancellation") << u"-4.7733380679681323e-153"_s << 9 << u"0"_s;
    // With 49 decimals and an exponent of 50 the number has no fraction, so there is nothing to
    // round.
    QTest::newRow("exponent form, large, unchanged")
        << u"1.2523673753787875344186005453304596926661212784624e+50"_s << 0
        << u"1.2523673753787875344186005453304596926661212784624e+50"_s;
    QTest::newRow("zero places") << u"2.5"_s << 0 << u"3"_s;
    QTest::newRow("no number") << u"abc"_s << 2 << u"0"_s;
}

void TestNumberText::roundedResultText()
{
    QFETCH(QString, result);
    QFETCH(int, places);
    QFETCH(QString, text);
    QCOMPARE(numbertext::roundedResultText(result, places), text);
}

// Random bits spread over the whole exponent range and mostly need 16 or 17 digits; random
// decimals add the short numbers that people type.
void TestNumberText::roundTrip_data()
{
    QTest::addColumn<bool>("fromDecimals");

    QTest::newRow("random bit patterns") << false;
    QTest::newRow("random decimals") << true;
}

// Every finite double's text has the shortest digits that identify it, as the standard library's
// std::to_chars finds them; it reads back, through the number helper and through the evaluator,
// to the very same double; its form follows the positional range; rounding to more places than
// it has digits changes nothing.
void TestNumberText::roundTrip()
{
    QFETCH(bool, fromDecimals);
    // Fixed seeds make a failure repeatable. The engine's sequence is set by the C++ standard but
    // that of the distributions is not, so the decimals may differ between standard libraries.
    std::mt19937_64 random(fromDecimals ? 20240611 : 19700101);
    std::uniform_int_distribution<int> digitCount(1, 17);
    std::uniform_int_distribution<int> digit(0, 9);
    // Deliberately passes both ends of the double range, so that values near the limits and
    // subnormals turn up as well.
    std::uniform_int_distribution<int> exponent(-340, 320);
    int checked = 0;
    for (int n = 0; n < 100'000; ++n) {
        double value = 0;
        if (fromDecimals) {
            std::string text = (random() & 1) ? "-" : "";
            for (int i = digitCount(random); i > 0; --i)
                text.push_back(static_cast<char>('0' + digit(random)));
            text += 'e' + std::to_string(exponent(random));
            // The minus is skipped and applied afterwards. A number out of range leaves value at
            // its initial 0, which the filter below then drops, so that initial value matters.
            std::from_chars(text.data() + (text[0] == '-'), text.data() + text.size(), value);
            if (text[0] == '-')
                value = -value;
        } else {
            value = std::bit_cast<double>(static_cast<quint64>(random()));
        }
        // Zero has no significant digits to compare and -0 loses its sign in the text, so both are
        // left to the fixed rows.
        if (!std::isfinite(value) || value == 0)
            continue;
        ++checked;
        const QString text = numbertext::numberToText(value);
        const QByteArray message = describe(value) + " written as " + text.toLatin1();
        char shortest[64];
        // Without a precision argument std::to_chars writes the fewest digits that read back
        // exactly, and the closest such number if several are equally short.
        const auto written = std::to_chars(shortest, shortest + sizeof shortest, value,
                                           std::chars_format::scientific);
        QVERIFY(written.ec == std::errc());
        // std::to_chars adds no terminating null, so the end of the text has to come from
        // written.ptr.
        const Digits expected = digitsOf({shortest, written.ptr});
        QVERIFY2(!expected.digits.empty(), shortest); // the value is not zero
        // The notations differ, so the texts cannot be compared directly: 0.25 and 2.5e-01 both
        // reduce to 25 and -1.
        const Digits actual = digitsOf(text.toStdString());
        QVERIFY2(actual == expected,
                 message + ", not " + describe(expected) + " but " + describe(actual));
        QVERIFY2(sameDouble(numbertext::textToNumber(text), value), message);
        // The evaluator returns text too, so this covers its reading of the number, minus sign and
        // exponent included, as well as its writing of the result.
        const QString evaluated = evaluator::evaluate(text);
        QVERIFY2(sameDouble(numbertext::textToNumber(evaluated), value), message);
        const bool exponentForm = std::abs(value) < 1e-7 || std::abs(value) >= 1e21;
        QVERIFY2(text.contains(u'e') == exponentForm, message);
        QVERIFY2(numbertext::roundedText(value, INT_MAX) == text, message);
    }
    // Keeps the test from passing with little checked: fewer than 10,000 of the 100,000 samples
    // may be dropped as zero or not finite.
    QVERIFY(checked > 90'000);
}

// Runs the tests without creating an application object, as nothing here needs an event loop. The
// moc include after it is required because the class with Q_OBJECT is defined in a .cpp file.
QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_numbertext.moc"
