// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"
#include "parser.h"

#include <QTest>

using namespace Qt::StringLiterals;

// Pins the calculator's language and arithmetic by passing expressions as text and comparing the
// text that comes back. Tables of rows feed small test functions, which call evaluate() for up to
// 50 significant digits, evaluateRounded() or calculate() for a chosen number of places, and
// calculate() again where the kind of refusal, its column or an unknown name matters. A refused
// expression gives empty text, so an empty expected value means that it must fail. The tables
// overlap on purpose in places: the same expression at 50 digits and at two places shows that
// rounding starts from the value and not from a rounded text.
class TestEvaluator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test pairs slots by name: a slot ending in _data fills the table, and the slot without
    // the suffix then runs once for each row. Renaming one of the two breaks the pair, and QFETCH
    // then finds no data. The slots without such a partner run once.
    void evaluatesExpressions_data();
    void evaluatesExpressions();
    void rejectsExpressions_data();
    void rejectsExpressions();
    void exactResults_data();
    void exactResults();
    void everydayNotation_data();
    void everydayNotation();
    void explicitRoundingKeepsItsPlaces_data();
    void explicitRoundingKeepsItsPlaces();
    void exactWhereRational_data();
    void exactWhereRational();
    void exactLogarithms_data();
    void exactLogarithms();
    void decidedOnTheValue_data();
    void decidedOnTheValue();
    void refusalKinds_data();
    void refusalKinds();
    void names_data();
    void names();
    void linesBuiltToBeSlow_data();
    void linesBuiltToBeSlow();
    void reservedNames_data();
    void reservedNames();
    void nestingBound_data();
    void nestingBound();
    void manyUnarySigns();
    void longPowerChain();
    void longExpression();
};

// The expected texts also fix the output format. Trailing zeros are dropped, 21-digit and 22-digit
// integers are written out, 0.00000025 stays plain, and 3e-8 is in exponent form with no padding
// of the exponent. Positive exponents carry a plus sign, as in 3e+4999. A change of format shows
// up here as a failure of many rows at once.
void TestEvaluator::evaluatesExpressions_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");

    // Numbers in every form the program writes or a user types.
    QTest::newRow("integer") << u"12"_s << u"12"_s;
    QTest::newRow("decimal") << u"1.5"_s << u"1.5"_s;
    QTest::newRow("leading point") << u".5"_s << u"0.5"_s;
    QTest::newRow("trailing point") << u"5."_s << u"5"_s;
    QTest::newRow("leading zeros") << u"007.50"_s << u"7.5"_s;
    QTest::newRow("exponent with plus") << u"1e+21"_s << u"1000000000000000000000"_s;
    QTest::newRow("capital exponent with minus") << u"2.5E-7"_s << u"0.00000025"_s;
    QTest::newRow("exponent without sign") << u"3e2"_s << u"300"_s;
    QTest::newRow("point before exponent") << u"1.e3"_s << u"1000"_s;
    QTest::newRow("small exponent result continued") << u"1.5e-8*2"_s << u"3e-8"_s;
    QTest::newRow("large exponent result continued") << u"-2.5e+300/5"_s << u"-5e+299"_s;
    // The 1 comes from writing the sum with 50 digits, since 1 + 1e-400 differs from 1 only at the
    // 400th decimal place. The literal itself keeps its value: 1e-200*1e-200 further down is shown
    // as 1e-400.
    QTest::newRow("underflowing literal is zero") << u"1e-400+1"_s << u"1"_s;

    // Operators, precedence and associativity.
    QTest::newRow("division to 50 digits")
        << u"10/3"_s << u"3.3333333333333333333333333333333333333333333333333"_s;
    QTest::newRow("exact sum") << u"0.1+0.2"_s << u"0.3"_s;
    // Rounding to places, exactly: to 40 places of 2/3, and of a value whose interval even at
    // the finest precision is far wider than a unit (π's digits, 50 of them).
    QTest::newRow("round to 40 places")
        << u"round(2/3,40)"_s << u"0.6666666666666666666666666666666666666667"_s;
    QTest::newRow("round a value wider than a unit")
        << u"round(1e5000*π,2)"_s << u"3.1415926535897932384626433832795028841971693993751e+5000"_s;
    QTest::newRow("multiplication before addition") << u"1+2*3"_s << u"7"_s;
    QTest::newRow("division before subtraction") << u"10-6/2"_s << u"7"_s;
    QTest::newRow("subtraction is left associative") << u"10-4-3"_s << u"3"_s;
    QTest::newRow("division is left associative") << u"64/4/2"_s << u"8"_s;
    QTest::newRow("mixed left to right") << u"8/2*4"_s << u"16"_s;
    QTest::newRow("mixed sum and product") << u"1.5+2*3-4/5"_s << u"6.7"_s;
    QTest::newRow("parentheses first") << u"(1+2)*3"_s << u"9"_s;
    QTest::newRow("parentheses right operand") << u"2*(3+4)"_s << u"14"_s;
    QTest::newRow("parentheses change associativity") << u"10-(4-3)"_s << u"9"_s;
    QTest::newRow("nested parentheses") << u"((2))*((3+(4)))"_s << u"14"_s;

    // Unary signs.
    QTest::newRow("leading minus") << u"-3"_s << u"-3"_s;
    QTest::newRow("leading plus") << u"+3"_s << u"3"_s;
    QTest::newRow("negative result continued") << u"-3.33+1"_s << u"-2.33"_s;
    QTest::newRow("minus after operator") << u"2*-3"_s << u"-6"_s;
    QTest::newRow("double minus") << u"--1"_s << u"1"_s;
    QTest::newRow("minus minus operand") << u"5--2"_s << u"7"_s;
    // Three minuses and two pluses: the pluses change nothing and an odd number of minuses leaves
    // the value negative.
    QTest::newRow("mixed signs") << u"-+-+-2"_s << u"-2"_s;
    QTest::newRow("minus before parenthesis") << u"-(2+3)*2"_s << u"-10"_s;
    QTest::newRow("minus inside parenthesis") << u"(-2)*(-3)"_s << u"6"_s;
    QTest::newRow("negative zero shown as zero") << u"-0"_s << u"0"_s;
    QTest::newRow("negative zero product") << u"-1*0"_s << u"0"_s;

    // Blanks between tokens.
    QTest::newRow("spaces") << u" 1 +  2 "_s << u"3"_s;
    QTest::newRow("tabs") << u"\t( 1\t*\t2 )\t"_s << u"2"_s;
    QTest::newRow("blank between signs") << u"- - 1"_s << u"1"_s;

    // Range limits that are still finite.
    QTest::newRow("largest double") << u"1.7976931348623157e+308"_s << u"1.7976931348623157e+308"_s;
    QTest::newRow("smallest subnormal") << u"5e-324"_s << u"5e-324"_s;
    QTest::newRow("product below a double's range") << u"1e-200*1e-200"_s << u"1e-400"_s;
    QTest::newRow("product below 1e-10000 keeps its value")
        << u"1e-6000*1e-6000"_s << u"1e-12000"_s;
    // Below 1e-10000 a value stays exact or an interval that holds it: nothing becomes zero
    // unless it is zero. The last values are 10^(-10^12 lg 2) and 10^(-10^18 lg 1.41), from
    // 80-digit decimal arithmetic.
    QTest::newRow("tiny product scaled back") << u"1e-6000*1e-6000*1e6000*1e6000"_s << u"1"_s;
    // 0.1^10001 is 1e-10001, already below 1e-10000. Multiplied by 1e9999 it must come back as
    // 10^-2 = 0.01, which it could not do had it been replaced by zero.
    QTest::newRow("tiny power scaled back") << u"0.1^10001*1e9999"_s << u"0.01"_s;
    // Zero to a positive exponent is 0, while 0^0 is 1 in this language. The exponent here is
    // 1e-10001, so an answer of 1 would show that it had collapsed to zero on the way.
    QTest::newRow("zero to a tiny power") << u"0^(0.1^10001)"_s << u"0"_s;
    QTest::newRow("logarithm of a tiny number") << u"lg(1e-10001)"_s << u"-10001"_s;
    QTest::newRow("typed far below 1e-10000") << u"1e-1000000000000*3"_s << u"3e-1000000000000"_s;
    // 10^12 times lg 2 is about 301029995663.98, so the result lies just above 10^-301029995664,
    // which gives the leading digits 1.044.
    QTest::newRow("power far below 1e-10000")
        << u"0.5^(10^12)"_s
        << u"1.0442507269304682029524367813101711215756662910122e-301029995664"_s;
    // 1.41^(-10^18): its decimal exponent has 18 digits, more than a double's log10 2 keeps.
    QTest::newRow("typed with a 16-digit exponent reads as itself")
        << u"7.9739995757567170630464317531370060636192570470941e-1972922302281025"_s
        << u"7.9739995757567170630464317531370060636192570470941e-1972922302281025"_s;
    // Read from the right: 0.1% is 0.001, and 0.001^-6 is 10^18. The minus before 0.1% applies
    // after that power, so the base 141% = 1.41 is raised to -10^18.
    QTest::newRow("power below 1e-10^17")
        << u"141%^-0.1%^-6"_s
        << u"1.9532269022641341392260541540606698343428669665171e-149219112655379902"_s;
    // A positive base has a power for every exponent: whether the exponent is whole is not
    // asked, so an exponent known only as an interval around a whole number does not stop it.
    QTest::newRow("power of ten, sum of logarithms") << u"10^(lg 2+lg 5)"_s << u"10"_s;
    QTest::newRow("change of base in the exponent") << u"2^(ln 8/ln 2)"_s << u"8"_s;
    // ∛2*∛4 is ∛8 = 2, so the result is 2^2.
    QTest::newRow("exponent a product of cube roots") << u"2^(∛2*∛4)"_s << u"4"_s;
    // The tangents of 36 and 54 degrees are reciprocals, so the exponent is 1.
    QTest::newRow("exponent a product of tangents") << u"3^(tan(36)*tan(54))"_s << u"3"_s;
    QTest::newRow("one to an exponent near a whole number")
        << u"1^(2e95∛5+1^(2e4412∛5))"_s << u"1"_s;
    // The inverse tangent's work at the finest precision fits what a line may take.
    QTest::newRow("cancellation of inverse tangents")
        << u"atan(2)*1e1500+1-atan(2)*1e1500"_s << u"1"_s;
    // A huge radicand's factors 2 and 5 taken out as powers: √(9e9999) = 3e4999·√10.
    QTest::newRow("root of a huge number, exactly") << u"√(9e9999)/√10"_s << u"3e+4999"_s;
    // Fifty nines in all, the largest number that 50 digits can write below 1e10000.
    QTest::newRow("largest in range") << (u"9."_s + QString(49, u'9') + u"e9999"_s)
                                      << (u"9."_s + QString(49, u'9') + u"e+9999"_s);
    // The digits after the fiftieth nine are 4999, below half a unit, so the text rounds down and
    // stays in range. With a 5 there it would round up to 1e+10000, which refusalKinds_data()
    // expects to be refused as too large.
    QTest::newRow("largest that rounds below the range's end")
        << (u"9."_s + QString(49, u'9') + u"4999e9999"_s)
        << (u"9."_s + QString(49, u'9') + u"e+9999"_s);

    // Equal values reached in different ways differ by nothing, although their decimal
    // fractions are inexact in binary; a true difference of 99 digits' depth is kept.
    QTest::newRow("difference of equal values") << u"1.1*1.1-1.21"_s << u"0"_s;
    // The difference must be exactly zero. Left slightly negative by rounding it would be outside
    // the root's domain, and left slightly positive it would show as a small number instead of 0.
    QTest::newRow("root of a difference of equal values") << u"√(1.21-1.1²)"_s << u"0"_s;
    // The factor 1e120 makes a leftover visible: an error as small as 1e-60 in the difference
    // would appear as 1e+60.
    QTest::newRow("difference left from a large sum") << u"(1e38+0.1-1e38-0.1)*1e120"_s << u"0"_s;
    QTest::newRow("deep true difference") << u"1e99+1-1e99"_s << u"1"_s;

    // Powers, squares and cubes: tighter than the signs, right to left.
    QTest::newRow("power") << u"2^3"_s << u"8"_s;
    QTest::newRow("power before a leading minus") << u"-2^2"_s << u"-4"_s;
    QTest::newRow("power of a negative group") << u"(-2)^2"_s << u"4"_s;
    // From the right this is 2^9 = 512; from the left it would be 8^2 = 64.
    QTest::newRow("power is right associative") << u"2^3^2"_s << u"512"_s;
    QTest::newRow("signed exponent") << u"2^-1"_s << u"0.5"_s;
    // The exponent is read first: 2^2 is 4 and its minus makes it -4. Then 2^-4 is 0.0625, and the
    // leading minus, which binds more loosely than a power, applies last.
    QTest::newRow("signs in a chain of powers") << u"-2^-2^2"_s << u"-0.0625"_s;
    QTest::newRow("fractional exponent")
        << u"2^0.5"_s << u"1.4142135623730950488016887242096980785696718753769"_s;
    QTest::newRow("power before product and sum") << u"1+2*3^2/2"_s << u"10"_s;
    QTest::newRow("group as exponent") << u"2^(1+2)"_s << u"8"_s;
    QTest::newRow("zero to the zero") << u"0^0"_s << u"1"_s;
    QTest::newRow("square and cube") << u"3²+2³"_s << u"17"_s;
    QTest::newRow("square before a leading minus") << u"-3²"_s << u"-9"_s;
    // The square belongs to the exponent, as in 2^(3²) = 2^9, and not to the whole power, which
    // would give 64.
    QTest::newRow("square of an exponent") << u"2^3²"_s << u"512"_s;
    QTest::newRow("square of a group") << u"(1+2)²"_s << u"9"_s;

    // Functions; the trigonometric ones in degrees, exact at multiples of 90.
    QTest::newRow("square root") << u"sqrt(16)"_s << u"4"_s;
    QTest::newRow("root sign") << u"√2"_s
                               << u"1.4142135623730950488016887242096980785696718753769"_s;
    QTest::newRow("root sign of a group") << u"√(9+7)"_s << u"4"_s;
    QTest::newRow("root of negative zero") << u"sqrt(-0)"_s << u"0"_s;
    QTest::newRow("sine at 180") << u"sin(180)"_s << u"0"_s;
    QTest::newRow("sine at -270") << u"sin(-270)"_s << u"1"_s;
    QTest::newRow("sine at 30") << u"sin(30)"_s << u"0.5"_s;
    // The angle must be reduced by whole turns exactly. 1e22 leaves 280 when divided by 360, and
    // the sine of 280 degrees is -0.9848. An angle rounded before the reduction could land
    // anywhere in the turn.
    QTest::newRow("sine of a huge angle")
        << u"sin(1e22)"_s << u"-0.98480775301220805936674302458952301367064325171984"_s;
    // For tiny angles the sine is the angle in radians, here 1e-300 times π/180.
    QTest::newRow("sine of a tiny angle")
        << u"sin(1e-300)"_s << u"1.7453292519943295769236907684886127134428718885417e-302"_s;
    QTest::newRow("cosine at 90") << u"cos(90)"_s << u"0"_s;
    QTest::newRow("cosine at -180") << u"cos(-180)"_s << u"-1"_s;
    QTest::newRow("cosine at 60") << u"cos(60)"_s << u"0.5"_s;
    // The tangent of 135 degrees is -1, so the difference is 1 - (-1) = 2.
    QTest::newRow("tangent at 45 and 135") << u"tan(45)-tan(135)"_s << u"2"_s;
    QTest::newRow("tangent off a guard")
        << u"tan(30)"_s << u"0.57735026918962576450914878050195745564760175127013"_s;
    // The angle is 1e-14 degrees short of the pole, so the tangent is about 180/(π*1e-14), or
    // 5.73e15. It must be computed, not refused: a pole is decided by the exact angle and not by
    // closeness to it.
    QTest::newRow("tangent next to 90")
        << u"tan(89.99999999999999)"_s << u"5729577951308232.0876798154814104588555988141023372"_s;
    QTest::newRow("tangent at 180") << u"tan(180)"_s << u"0"_s;
    QTest::newRow("cotangent at 90 and 45") << u"cot(90)+cot(-45)"_s << u"-1"_s;
    QTest::newRow("names in any letter case") << u"SIN(30)+Sqrt(4)+cOs(0)"_s << u"3.5"_s;

    // A function before a number applies to that number alone.
    QTest::newRow("function before a number") << u"sin 30"_s << u"0.5"_s;
    QTest::newRow("function before a signed number") << u"sin -30"_s << u"-0.5"_s;
    QTest::newRow("function right before a number") << u"cos60+√16"_s << u"4.5"_s;
    QTest::newRow("number before a function") << u"2 sin 90"_s << u"2"_s;
    // The function takes just the 30, and the power then applies to its value: 0.5^4 = 0.0625.
    // Reading 30^4 first would give the sine of 810000 degrees, which is 2250 whole turns, and so
    // 0.
    QTest::newRow("power after a function of a number") << u"sin 30^4"_s << u"0.0625"_s;
    QTest::newRow("power after a function call") << u"sin(30)^4"_s << u"0.0625"_s;
    QTest::newRow("function of a number as exponent") << u"4^sin 30"_s << u"2"_s;
    QTest::newRow("sign before a function") << u"-sin 30"_s << u"-0.5"_s;

    // Implied multiplication, with the precedence of *.
    QTest::newRow("implicit multiplication") << u"2(3)"_s << u"6"_s;
    QTest::newRow("number before a group") << u"2(3+4)"_s << u"14"_s;
    QTest::newRow("group before a group") << u"(1+2)(3+4)"_s << u"21"_s;
    QTest::newRow("operand after parenthesis") << u"(2)3"_s << u"6"_s;
    QTest::newRow("number before a root") << u"2√4"_s << u"4"_s;
    QTest::newRow("number before a function call") << u"2sin(30)"_s << u"1"_s;
    // The implied product ranks with the division and goes left to right: (4÷2)*(1+1) = 4. If it
    // bound tighter than ÷, the result would be 1.
    QTest::newRow("implied product left to right") << u"4÷2(1+1)"_s << u"4"_s;
    // The power is finished before the implied product: 4*3 = 12, not 2^6 = 64.
    QTest::newRow("implied product after a power") << u"2^2(3)"_s << u"12"_s;

    // Full-width and typographic forms.
    QTest::newRow("full-width digit") << u"１+1"_s << u"2"_s;
    QTest::newRow("full-width plus") << u"1＋1"_s << u"2"_s;
    QTest::newRow("full-width minus") << u"5－2"_s << u"3"_s;
    QTest::newRow("full-width asterisk") << u"2＊3"_s << u"6"_s;
    QTest::newRow("full-width slash") << u"6／4"_s << u"1.5"_s;
    QTest::newRow("full-width parentheses") << u"（1+2）*3"_s << u"9"_s;
    QTest::newRow("full-width point") << u"１．５"_s << u"1.5"_s;
    QTest::newRow("full-width caret") << u"２＾10"_s << u"1024"_s;
    QTest::newRow("full-width space") << u"1\u3000+\u30002"_s << u"3"_s;
    QTest::newRow("multiplication sign") << u"6×7"_s << u"42"_s;
    QTest::newRow("division sign") << u"7÷2"_s << u"3.5"_s;
    QTest::newRow("minus sign") << u"6×7−2"_s << u"40"_s;
    QTest::newRow("minus sign as a sign") << u"−3"_s << u"-3"_s;
    QTest::newRow("root and sine") << u"√(16)+sin(30)"_s << u"4.5"_s;
}

// Compares text, so the last digit and the notation count as well as the value. An expression that
// is refused by mistake gives empty text and fails its row.
void TestEvaluator::evaluatesExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    QCOMPARE(evaluator::evaluate(expression), result);
}

// These rows say only that an expression must fail. Why it fails, and at which column, is tested
// in refusalKinds_data(), so a new kind of refusal needs a row there too.
void TestEvaluator::rejectsExpressions_data()
{
    QTest::addColumn<QString>("expression");

    // Empty input.
    QTest::newRow("empty") << QString();
    QTest::newRow("blanks only") << u" \t "_s;
    QTest::newRow("empty parentheses") << u"()"_s;

    // Syntax errors.
    QTest::newRow("trailing operator") << u"1+"_s;
    QTest::newRow("leading multiplication") << u"*2"_s;
    QTest::newRow("two binary operators") << u"2*/3"_s;
    // Implied multiplication does not cover two numbers side by side. A number may follow a
    // closing parenthesis, as in (2)3, or π, as in π2, but not another number, a square (2²3) or a
    // function's bare argument (sin 30 2).
    QTest::newRow("two numbers") << u"1 2"_s;
    QTest::newRow("two points") << u"1.2.3"_s;
    QTest::newRow("point alone") << u"."_s;
    QTest::newRow("point and exponent only") << u".e5"_s;
    QTest::newRow("exponent without digits") << u"1e"_s;
    QTest::newRow("exponent sign without digits") << u"1e+"_s;
    QTest::newRow("exponent sign then operand") << u"1e+2e"_s;
    QTest::newRow("blank inside number") << u"1 .5"_s;
    QTest::newRow("blank before exponent") << u"1 e5"_s;
    QTest::newRow("unclosed parenthesis") << u"(1+2"_s;
    QTest::newRow("unopened parenthesis") << u"1+2)"_s;
    QTest::newRow("sign alone") << u"-"_s;
    QTest::newRow("number after a square") << u"2²3"_s;
    QTest::newRow("number after a function of a number") << u"sin 30 2"_s;
    // Without parentheses a function takes a number or a name, which may carry a sign. It takes
    // neither another function nor a signed group, so √√16 and sin -(30) are refused although √-4
    // is read and fails for its value.
    QTest::newRow("function before a function") << u"√√16"_s;
    QTest::newRow("function before a signed group") << u"sin -(30)"_s;
    QTest::newRow("function without argument") << u"sin"_s;
    QTest::newRow("function with empty parentheses") << u"sqrt()"_s;
    QTest::newRow("trailing power") << u"2^"_s;
    QTest::newRow("leading power") << u"^2"_s;
    QTest::newRow("two powers") << u"2^^3"_s;
    QTest::newRow("square alone") << u"²"_s;
    QTest::newRow("trailing root") << u"2√"_s;

    // Characters outside the language.
    QTest::newRow("comma") << u"1,5"_s;
    QTest::newRow("equals sign twice") << u"1+2=="_s;
    QTest::newRow("equals sign inside") << u"1=2"_s;
    QTest::newRow("formula with result") << u"10/3=3.33"_s;
    QTest::newRow("letters") << u"abc(1)"_s;
    QTest::newRow("unknown function") << u"sinh(1)"_s;
    QTest::newRow("infinity word") << u"Infinity"_s;
    QTest::newRow("hexadecimal") << u"0x10"_s;
    QTest::newRow("percent twice") << u"50%%"_s;
    QTest::newRow("percent of nothing") << u"%"_s;
    QTest::newRow("percent after an operator") << u"2*%"_s;
    QTest::newRow("number after a percentage") << u"100+20%5"_s;
    // 2π alone is accepted; what stops this row is r, a name with no value, since no lookup is
    // passed.
    QTest::newRow("pi and a variable") << u"2πr"_s;
    QTest::newRow("no constant e") << u"2e"_s;
    QTest::newRow("factorial of a negative number") << u"(-1)!"_s;
    QTest::newRow("factorial of a fraction") << u"3.5!"_s;
    QTest::newRow("factorial beyond 1000") << u"1001!"_s;
    QTest::newRow("factorial alone") << u"!"_s;
    QTest::newRow("logarithm of zero") << u"lg 0"_s;
    QTest::newRow("natural logarithm of a negative number") << u"ln(-1)"_s;
    QTest::newRow("logarithm of a negative number") << u"log -10"_s;
    QTest::newRow("inverse sine beyond 1") << u"arcsin 1.5"_s;
    QTest::newRow("inverse cosine below -1") << u"acos(-2)"_s;
    QTest::newRow("line break") << u"1+\n2"_s;
    QTest::newRow("zero character") << QStringLiteral("1+") + QChar(0) + QStringLiteral("2");
    QTest::newRow("chinese text") << u"错误"_s;
    QTest::newRow("non-breaking space") << u"1\u00a0+1"_s;

    // Division by zero.
    QTest::newRow("division by zero") << u"1/0"_s;
    QTest::newRow("zero by zero") << u"0/0"_s;
    QTest::newRow("division by negative zero") << u"1/-0"_s;
    QTest::newRow("division by zero expression") << u"1/(2-2)"_s;
    // The divisor is 1e-12000 and not zero, because small products keep their value. The refusal
    // comes from the quotient, 1e+12000, which lies beyond the largest number accepted.
    QTest::newRow("division by underflowed zero") << u"1/(1e-6000*1e-6000)"_s;
    QTest::newRow("division by a difference of equal values") << u"1/(1.1*1.1-1.21)"_s;
    QTest::newRow("division by a difference left from a large sum") << u"1/(1e38+0.1-1e38-0.1)"_s;
    // .786*.850 is exactly .6681, so the base is zero, and a negative power of zero is a division
    // by zero. A base that kept a rounding error would give a huge finite number instead.
    QTest::newRow("negative power of a difference of equal values") << u"(.786*.850-.6681)^-5"_s;

    // Non-finite values.
    QTest::newRow("overflowing literal") << u"1e10000"_s;
    QTest::newRow("overflowing literal in sum") << u"1e10000-1e10000"_s;
    QTest::newRow("overflowing product") << u"1e6000*1e6000"_s;
    QTest::newRow("overflowing quotient") << u"1e6000/1e-6000"_s;
    QTest::newRow("overflowing sum") << u"9e9999+9e9999"_s;
    // The range is checked at each step and not just on the final value: 1e6000*1e6000 is refused
    // although the division would bring it back to 1e6000. The small side differs, where
    // 1e-6000*1e-6000*1e6000*1e6000 is accepted and gives 1.
    QTest::newRow("overflowing intermediate recovered later") << u"1e6000*1e6000/1e6000"_s;

    // Outside a function's domain, or beyond the range.
    QTest::newRow("root of a negative number") << u"sqrt(-1)"_s;
    QTest::newRow("root sign of a negative number") << u"√-4"_s;
    QTest::newRow("zero to a negative power") << u"0^-1"_s;
    // The general power refuses a negative base whose exponent is not whole. Cube roots of
    // negative numbers have their own function: ∛-8 gives -2 in everydayNotation_data().
    QTest::newRow("fractional power of a negative number") << u"(-8)^(1/3)"_s;
    QTest::newRow("overflowing power") << u"10^10000"_s;
    QTest::newRow("overflowing power of a huge exponent") << u"1.5^1e9999"_s;
    QTest::newRow("overflowing square") << u"1e5000²"_s;
    QTest::newRow("tangent at 90") << u"tan(90)"_s;
    QTest::newRow("tangent at -270") << u"tan(-270)"_s;
    QTest::newRow("tangent at 90 spelled otherwise") << u"tan(9e1)+tan(0090.000)"_s;
    QTest::newRow("tangent of a number at 450") << u"tan 450"_s;
    QTest::newRow("cotangent at 0") << u"cot(0)"_s;
    QTest::newRow("cotangent at 180") << u"cot(180)"_s;
    // For a tiny angle the cotangent is about 57.3 divided by the angle, here 5.73e10000, which is
    // past the range although the angle is not a pole.
    QTest::newRow("cotangent of a tiny angle") << u"cot(1e-9999)"_s;
}

// Checks both signals of a refusal, so callers may rely on either: ok() is false and the text is
// empty, with no partial result left in it.
void TestEvaluator::rejectsExpressions()
{
    QFETCH(QString, expression);
    const evaluator::Outcome outcome = evaluator::calculateSignificant(expression);
    QVERIFY(!outcome.ok());
    QVERIFY(outcome.text.isEmpty());
}

// What the program shows: the result rounded to the chosen places, right in every digit where
// a double's 16 would not be.
void TestEvaluator::exactResults_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("shown");

    // This is 2^53 + 1, the first whole number a double cannot hold; through a double it would
    // show as 9007199254740992.
    QTest::newRow("integer beyond 2^53") << u"9007199254740993"_s << 0 << u"9007199254740993"_s;
    QTest::newRow("integer product") << u"123456789012345678*9"_s << 0 << u"1111111101111111102"_s;
    QTest::newRow("power, every digit") << u"2^100"_s << 9 << u"1267650600228229401496703205376"_s;
    QTest::newRow("whole power of a decimal")
        << u"1.1^30"_s << 9 << u"17.449402269"_s; // 17.449402268886407318558803753801 exactly
    // 3^105 has 51 digits before the point, one more than are written out, so it changes to
    // exponent form with 50 digits. The number of places chosen has no effect on that.
    QTest::newRow("beyond 50 digits: exponent form")
        << u"3^105"_s << 9 << u"1.2523673753787875344186005453304596926661212784624e+50"_s;
    // The exact product ends in .3925 and shows as .39. The next one ends in .4360 and rounds up
    // to .44. Both have 14 digits before the point, where a double has few left for the decimals.
    QTest::newRow("money product") << u"6361905.95*9651190.15"_s << 2 << u"61399964039866.39"_s;
    QTest::newRow("money product rounded up")
        << u"2788503.80*7359187.22"_s << 2 << u"20521121527881.44"_s;
    QTest::newRow("quotient to nine places") << u"100000000/7"_s << 9 << u"14285714.285714286"_s;
    QTest::newRow("many decimals") << u"12345678.123456789+1"_s << 9 << u"12345679.123456789"_s;
    // 1e16+1 is not a double: the 1 would be lost in the sum and the result would be 0.
    QTest::newRow("cancellation") << u"1e16+1-1e16"_s << 0 << u"1"_s;
    QTest::newRow("cancellation to zero") << u"504.99-375-35-5-30-59.99"_s << 9 << u"0"_s;
    QTest::newRow("thirds") << u"1/3*3"_s << 9 << u"1"_s;
    // The tie is taken on the decimal number as typed. The double nearest to 2.675 lies slightly
    // below it and would round to 2.67.
    QTest::newRow("tie rounds away from zero") << u"2.675"_s << 2 << u"2.68"_s;
    QTest::newRow("negative tie") << u"-1/8"_s << 2 << u"-0.13"_s;
    QTest::newRow("tie at the ninth place") << u"0.0000000005"_s << 9 << u"0.000000001"_s;
    // The sum is exactly 1.005, a tie, and goes up to 1.01.
    QTest::newRow("tie made by a sum") << u"0.1+0.905"_s << 2 << u"1.01"_s;
    QTest::newRow("root") << u"√2*√2"_s << 9 << u"2"_s;
    QTest::newRow("cube root as a power") << u"27^(1/3)"_s << 9 << u"3"_s;
    QTest::newRow("degree functions") << u"sin 30+cos 60+tan 45"_s << 9 << u"2"_s;
    QTest::newRow("degree function, many places") << u"sin 45*1e9"_s << 0 << u"707106781"_s;
}

// Unlike evaluatesExpressions(), this passes the number of places, which counts digits after the
// point. Whole digits before the point are kept however few places are chosen.
void TestEvaluator::exactResults()
{
    QFETCH(QString, expression);
    QFETCH(int, places);
    QFETCH(QString, shown);
    QCOMPARE(evaluator::evaluateRounded(expression, places), shown);
}

// Percentages, π, factorials, logarithms, inverse trigonometry and roots, shown with nine places.
void TestEvaluator::everydayNotation_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("shown");

    QTest::newRow("percentage alone") << u"50%"_s << u"0.5"_s;
    QTest::newRow("percentage as a factor") << u"299*85%"_s << u"254.15"_s;
    QTest::newRow("percentage as a divisor") << u"100÷1%"_s << u"10000"_s;
    QTest::newRow("percentage added in parentheses") << u"(1+100%)^2"_s << u"4"_s;
    // After plus or minus a bare percentage is a share of what stands before it: 20% of 100 is 20,
    // so the sum is 120 and not 100.2.
    QTest::newRow("share added") << u"100+20%"_s << u"120"_s;
    QTest::newRow("share taken off") << u"100−20%"_s << u"80"_s;
    // Worked from the inside: 100−20 is 80, taking off 50% of that leaves 40, and adding 20 gives
    // 60. The share refers to the value inside its own parentheses.
    QTest::newRow("share of the sum in the same parentheses")
        << u"(((100−20)−50%)+20)"_s << u"60"_s;
    QTest::newRow("share of a group") << u"(50+50)+10%"_s << u"110"_s;
    // Each share is taken of the running value: 100 becomes 120, and 10% of 120 is 12, which gives
    // 132 and not 130.
    QTest::newRow("shares one after another") << u"100+20%+10%"_s << u"132"_s;
    // A percentage that is a factor in a product is plainly a hundredth: 20%*100 is 20, and 100−20
    // is 80. The share rule applies to a percentage that is a whole term by itself.
    QTest::newRow("percentage multiplied after minus") << u"100−20%*100"_s << u"80"_s;
    QTest::newRow("percentage multiplied after plus") << u"100+100*20%"_s << u"120"_s;
    // As an exponent, 50% is 0.5 too, so 4^50% is 2.
    QTest::newRow("percentage in an exponent") << u"100+4^50%"_s << u"102"_s;
    QTest::newRow("full-width percent") << u"１００＋２０％"_s << u"120"_s;

    QTest::newRow("pi after a number") << u"2π"_s << u"6.283185307"_s;
    QTest::newRow("pi divided") << u"π/2"_s << u"1.570796327"_s;
    QTest::newRow("pi as a name in any case") << u"Pi*PI-pi^2"_s << u"0"_s;
    QTest::newRow("number after pi") << u"π2"_s << u"6.283185307"_s;

    QTest::newRow("factorial") << u"5!"_s << u"120"_s;
    QTest::newRow("factorial, every digit") << u"20!"_s << u"2432902008176640000"_s;
    QTest::newRow("factorial of zero") << u"0!"_s << u"1"_s;
    // The factorial binds tighter than the power, so this is 6^2 = 36.
    QTest::newRow("factorial before a power") << u"3!^2"_s << u"36"_s;
    QTest::newRow("sign before a factorial") << u"-3!"_s << u"-6"_s;
    QTest::newRow("factorial of 1000")
        << u"1000!"_s << u"4.0238726007709377354370243392300398571937486421071e+2567"_s;

    QTest::newRow("common logarithm") << u"lg 1000"_s << u"3"_s;
    QTest::newRow("log is lg") << u"log(0.01)"_s << u"-2"_s;
    QTest::newRow("natural logarithm of 1") << u"ln 1"_s << u"0"_s;
    QTest::newRow("natural logarithm") << u"LN(2)"_s << u"0.693147181"_s;

    QTest::newRow("inverse sine") << u"arcsin 0.5"_s << u"30"_s;
    QTest::newRow("inverse cosine") << u"arccos 0"_s << u"90"_s;
    QTest::newRow("inverse tangent") << u"arctan 1"_s << u"45"_s;
    // The terms are -90, 60 and 0 degrees, which also shows that the inverse functions answer in
    // degrees.
    QTest::newRow("short names") << u"asin(-1)+ACOS 0.5+atan 0"_s << u"-30"_s;
    QTest::newRow("inverse sine, typical") << u"arcsin 0.3"_s << u"17.457603124"_s;

    QTest::newRow("absolute value") << u"abs -3+abs(3)"_s << u"6"_s;
    QTest::newRow("cube root of a negative number") << u"∛-8"_s << u"-2"_s;
    QTest::newRow("cube root") << u"∛27"_s << u"3"_s;
    QTest::newRow("cube root by name") << u"cbrt(2)"_s << u"1.25992105"_s;

    // Amounts as Chinese households write them.
    QTest::newRow("万 is ten thousand") << u"3.5万*2"_s << u"70000"_s;
    QTest::newRow("亿 is a hundred million") << u"1.2亿/12"_s << u"10000000"_s;
    // 万 scales the number as typed by 10000, exactly: 0.00012345 becomes 1.2345.
    QTest::newRow("万 on a small decimal, full-width digits")
        << u"０．０００１２３４５万"_s << u"1.2345"_s;
    QTest::newRow("元 and 块 change nothing") << u"25元+30块"_s << u"55"_s;
    QTest::newRow("元 after 万") << u"3万元+5块"_s << u"30005"_s;
    // The functions of household formulas: exact, half away from zero, commas between arguments.
    QTest::newRow("max of a negative difference") << u"max(0,3000-5000)"_s << u"0"_s;
    QTest::newRow("min of several") << u"min(3,1,2)"_s << u"1"_s;
    QTest::newRow("max of negatives, full-width comma") << u"max(-1，-2)"_s << u"-1"_s;
    // The comma separates 1 from 234, so the larger argument is 234. It is not read as a thousands
    // separator, and outside a function's arguments it is a syntax error.
    QTest::newRow("a comma between arguments groups nothing") << u"max(1,234)"_s << u"234"_s;
    // The share refers to the value inside its own argument: 100 less 10% is 90, which beats 85.
    QTest::newRow("the share rule inside an argument") << u"max(100-10%,85)"_s << u"90"_s;
    QTest::newRow("max of two equal approximations") << u"max(sin 1,sin(1))"_s << u"0.017452406"_s;
    // min must hand on √2 itself and not an approximation. Its square is then exactly 2, a whole
    // number, which the factorial requires.
    QTest::newRow("min keeps an exact root exact") << u"(min(√2,2)^2)!"_s << u"2"_s;
    QTest::newRow("max keeps an exact root exact") << u"(max(1,√2)^2)!"_s << u"2"_s;
    QTest::newRow("round to places, a decimal tie") << u"round(2.675,2)"_s << u"2.68"_s;
    QTest::newRow("round a negative tie away from zero") << u"round(-0.125,2)"_s << u"-0.13"_s;
    QTest::newRow("round to a whole number") << u"round(2.5)+round(-2.5)+round(0.4)"_s << u"0"_s;
    // Negative places round to the left of the point: 1250 is a tie and goes to 1300, 1249.9 goes
    // to 1200, and the sum is 2500.
    QTest::newRow("round to hundreds") << u"round(1250,-2)+round(1249.9,-2)"_s << u"2500"_s;
    // The rounding changes the value used afterwards and not just its display: 0.33*3 is 0.99,
    // where 1/3*3 would be 1.
    QTest::newRow("a rounded value is exact") << u"round(1/3,2)*3"_s << u"0.99"_s;
    QTest::newRow("round an exact tie from a function") << u"round(sin 30)"_s << u"1"_s;
    QTest::newRow("round an approximation") << u"round(π,4)"_s << u"3.1416"_s;
    QTest::newRow("round an exact root") << u"round(√2,3)"_s << u"1.414"_s;
    // Notation: functions of constants, logarithms to bases 10 and 2, the degrees sign.
    QTest::newRow("root of π") << u"√π"_s << u"1.772453851"_s;
    QTest::newRow("sine of π degrees") << u"sin π"_s << u"0.054803665"_s;
    QTest::newRow("a number before a root of π") << u"2√π"_s << u"3.544907702"_s;
    QTest::newRow("a root of π squared") << u"√π²"_s << u"3.141592654"_s;
    QTest::newRow("log10") << u"log10(100)+log10(1e-5)"_s << u"-3"_s;
    QTest::newRow("log2") << u"log2(8)+log2 (0.5)"_s << u"2"_s;
    QTest::newRow("log2 of 10") << u"log2(10)"_s << u"3.321928095"_s;
    // Without a parenthesis after them the digits are the argument, so this is lg 25. Only log10(
    // and log2( with a parenthesis, with or without a blank before it, name a base, as the rows
    // around this one show.
    QTest::newRow("log before digits without a parenthesis") << u"log25"_s << u"1.397940009"_s;
    QTest::newRow("log2 alone is lg 2") << u"log2"_s << u"0.301029996"_s;
    QTest::newRow("degrees sign") << u"sin 30°+tan(45°)"_s << u"1.5"_s;
}

// Nine places for each row, so an irrational result is compared to its ninth decimal and an exact
// one appears without trailing zeros.
void TestEvaluator::everydayNotation()
{
    QFETCH(QString, expression);
    QFETCH(QString, shown);
    QCOMPARE(evaluator::evaluateRounded(expression, 9), shown);
}

// A line whose last step is round(x, n) is shown with its n places whatever the places chosen
// (as it is where more are chosen); any other line with the places chosen.
void TestEvaluator::explicitRoundingKeepsItsPlaces_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("shown");

    QTest::newRow("two places at one") << u"round(2.675,2)"_s << 1 << u"2.68"_s;
    QTest::newRow("two places at nine") << u"round(2.675,2)"_s << 9 << u"2.68"_s;
    // Outer parentheses and a closing equals sign are not operations, so round is still the last
    // step and keeps its two places.
    QTest::newRow("parentheses aside") << u"((round(2.675,2)))="_s << 1 << u"2.68"_s;
    QTest::newRow("no trailing zeros") << u"round(2.5,3)"_s << 1 << u"2.5"_s;
    QTest::newRow("places given by an expression") << u"round(1/3,1+2)"_s << 1 << u"0.333"_s;
    QTest::newRow("beyond the list's places")
        << u"round(1/3,20)"_s << 2 << u"0.33333333333333333333"_s;
    // π = 3.14159265358979323846…: the approximation is narrowed for the places asked for.
    QTest::newRow("an approximation, wider than its places at first")
        << u"round(1e10π,5)"_s << 1 << u"31415926535.89793"_s;
    // The addition is now the last step, so 2.68 is shown with the one place chosen, as 2.7.
    // Adding 0 leaves the value alone and changes just how it is displayed.
    QTest::newRow("a rounding then added: the places chosen")
        << u"round(2.675,2)+0"_s << 1 << u"2.7"_s;
    QTest::newRow("a rounding negated: the places chosen")
        << u"-round(2.675,2)"_s << 1 << u"-2.7"_s;
    QTest::newRow("a rounding inside another function: the places chosen")
        << u"max(round(2.675,2),0)"_s << 1 << u"2.7"_s;
}

void TestEvaluator::explicitRoundingKeepsItsPlaces()
{
    QFETCH(QString, expression);
    QFETCH(int, places);
    QFETCH(QString, shown);
    QCOMPARE(evaluator::calculate(expression, places).text, shown);
}

// Values that are rational stay exact through every operation and function: the whole 50-digit
// result is right, not only its first digits.
void TestEvaluator::exactWhereRational_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");

    QTest::newRow("sum far below its operands") << u"1e120+1-1e120"_s << u"1"_s;
    // With a = 10^60+6 this is (a+1)^2 - a*(a+2), which is 1 for each a. The squares have 121
    // digits, so arithmetic carried to 50 digits would lose the 1.
    QTest::newRow("difference of squares") << u"(10^60+7)^2-(10^60+6)*(10^60+8)"_s << u"1"_s;
    QTest::newRow("divisor far below its operands") << u"1/(1e-120+1-1)"_s << u"1e+120"_s;
    // The value has sixty decimals and rounds to 0.125 when written with 50 digits.
    // decidedOnTheValue_data() rounds the same expression to two places and expects 0.12, because
    // there the value below the tie counts.
    QTest::newRow("tie hidden past 50 digits") << u"0.125-1e-60"_s << u"0.125"_s;
    QTest::newRow("thirds back to one") << u"1/3+1/3+1/3"_s << u"1"_s;
    QTest::newRow("sevenths, every digit")
        << u"(1/7)*1e40"_s << u"1428571428571428571428571428571428571428.5714285714"_s;
    QTest::newRow("root of a square fraction")
        << u"√(16/9)"_s << u"1.3333333333333333333333333333333333333333333333333"_s;
    QTest::newRow("cube root of a negative fraction") << u"∛(-27/8)"_s << u"-1.5"_s;
    // The square root of 4/9 is 2/3, and its cube is 8/27 = 0.296296…, so a rational power stays
    // rational where the root comes out exactly.
    QTest::newRow("power with a root denominator")
        << u"(4/9)^(3/2)"_s << u"0.2962962962962962962962962962962962962962962962963"_s;
    QTest::newRow("common logarithm of a power of ten") << u"lg 0.001"_s << u"-3"_s;
    QTest::newRow("natural logarithm of one") << u"ln(2-1)"_s << u"0"_s;
    QTest::newRow("sine at 150") << u"sin 150"_s << u"0.5"_s;
    // 360*1e30 is a whole number of turns and 390 leaves 30, so the sine is exactly 0.5.
    QTest::newRow("sine after whole turns") << u"sin(390+360*1e30)"_s << u"0.5"_s;
    QTest::newRow("cosine at 120") << u"cos 120"_s << u"-0.5"_s;
    QTest::newRow("cosine at 300") << u"cos(-60)"_s << u"0.5"_s;
    QTest::newRow("tangent at 135") << u"tan 135"_s << u"-1"_s;
    QTest::newRow("cotangent at 225 and 90") << u"cot 225+cot 90"_s << u"1"_s;
    // The three angles are -30, 120 and -45 degrees, which add up to 45.
    QTest::newRow("inverse functions at halves")
        << u"arcsin(-0.5)+arccos(-0.5)+arctan(-1)"_s << u"45"_s;
    QTest::newRow("inverse cosine of one") << u"arccos 1"_s << u"0"_s;
    QTest::newRow("exact tangent value, then divided") << u"1/(tan 45-1/2)"_s << u"2"_s;
    // 1.1*1.1*100 is 121, so this is 5! = 120. The factorial accepts whole numbers only, so a
    // small error in the product would turn the answer into a refusal.
    QTest::newRow("factorial of a whole difference") << u"(1.1*1.1*100-116)!"_s << u"120"_s;
    // The exponent is 121 - 114 = 7. A negative base requires a whole exponent, and its being odd
    // decides the sign: (-2)^7 = -128.
    QTest::newRow("negative base, whole exponent") << u"(-2)^(1.1*1.1*100-114)"_s << u"-128"_s;
    QTest::newRow("percentage of a fraction") << u"(1/3)%*300"_s << u"1"_s;
    QTest::newRow("absolute value of a fraction") << u"abs(-1/4)"_s << u"0.25"_s;
    // Not rational: the interval proves the 50 digits.
    QTest::newRow("root of two") << u"√2"_s
                                 << u"1.4142135623730950488016887242096980785696718753769"_s;
    QTest::newRow("sine at 60") << u"sin 60"_s
                                << u"0.86602540378443864676372317075293618347140262690519"_s;
    QTest::newRow("pi") << u"π"_s << u"3.1415926535897932384626433832795028841971693993751"_s;
    QTest::newRow("squares of sine and cosine") << u"sin(45)^2+cos(45)^2"_s << u"1"_s;
    QTest::newRow("irrational difference of equal values") << u"√2*√2-2"_s << u"0"_s;
}

void TestEvaluator::exactWhereRational()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    QCOMPARE(evaluator::evaluate(expression), result);
}

// Logarithms of rationals are rational combinations of the logarithms of primes, so the
// identities of school mathematics give their rational value, every digit of it; products of
// logarithms, sums of both bases and logarithms of numbers whose primes are not found are
// intervals, their 50 digits proven.
void TestEvaluator::exactLogarithms_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("result");

    // Differences from the value: an interval around it would leave every digit of 0 open.
    QTest::newRow("lg 2 + lg 5 is 1") << u"lg 2+lg 5-1"_s << u"0"_s;
    QTest::newRow("lg 25 + lg 4 is 2") << u"lg 25+lg 4-2"_s << u"0"_s;
    QTest::newRow("lg 0.05 + lg 20 is 0") << u"log 0.05+lg(20)"_s << u"0"_s;
    QTest::newRow("ln 6 - ln 2 - ln 3 is 0") << u"ln 6-ln 2-ln 3"_s << u"0"_s;
    QTest::newRow("change of base") << u"lg 8/lg 2-3"_s << u"0"_s;
    QTest::newRow("change of base to a smaller share") << u"lg 2/lg 16-1/4"_s << u"0"_s;
    // lg 25 is 2*lg 5 and 1 - lg 2 is lg 5, so the quotient is 2. This works only if 1 is treated
    // as lg 10 and split into its primes.
    QTest::newRow("change of base through lg 5") << u"lg 25/(1-lg 2)-2"_s << u"0"_s;
    QTest::newRow("change of base, natural") << u"2^(ln 8/ln 2)-8"_s << u"0"_s;
    QTest::newRow("power of a change of base") << u"2^(lg 8/lg 2)-8"_s << u"0"_s;
    QTest::newRow("factorial of a change of base") << u"(lg 8/lg 2)!"_s << u"6"_s;
    QTest::newRow("ten to a logarithm") << u"10^(lg 2)-2"_s << u"0"_s;
    QTest::newRow("ten to a sum of logarithms") << u"10^(lg 2+lg 5)-10"_s << u"0"_s;
    // 2*lg 3 - lg 2 is lg(9/2), and ten to that power is 4.5.
    QTest::newRow("ten to a difference of multiples") << u"10^(2lg 3-lg 2)-4.5"_s << u"0"_s;
    // 100 is 10^2, so the half in the exponent cancels and 10^(lg 3) = 3 remains.
    QTest::newRow("a hundred to half a logarithm") << u"100^(lg 3/2)-3"_s << u"0"_s;
    QTest::newRow("ten to half a logarithm")
        << u"10^(lg 2/2)"_s << u"1.4142135623730950488016887242096980785696718753769"_s;
    QTest::newRow("square of a sum that is zero") << u"(lg 2+lg 5-1)^2"_s << u"0"_s;
    // lg √10 is 1/2 and ln √8 divided by ln 2 is 3/2, which together make exactly 2.
    QTest::newRow("logarithm of a root") << u"lg(√10)+ln(√8)/ln 2-2"_s << u"0"_s;
    // What is left after taking off 9999 is lg 9, and all 50 of its digits must be right although
    // four digits were cancelled.
    QTest::newRow("logarithm of a huge number")
        << u"lg(9e9999)-9999"_s << u"0.95424250943932487459005580651023061840025772838139"_s;
    QTest::newRow("logarithm of a prime, proven")
        << u"lg(1000003*1000033)"_s << u"12.000015634362926052694394111596641121901700283181"_s;
    QTest::newRow("logarithm of a number whose primes are not found")
        << u"lg(2^61-1)"_s << u"18.362829735502852907849727369882885744006213166872"_s;
    QTest::newRow("quotient that is no multiple")
        << u"lg 5/lg 2"_s << u"2.3219280948873623478703194294893901758648313930246"_s;
    QTest::newRow("product of logarithms")
        << u"lg 2*lg 5"_s << u"0.21041093737452465802229618030658846379708328262746"_s;
    QTest::newRow("sum of both bases")
        << u"ln 2+lg 2"_s << u"0.99417717622392650463097101618266959484369001582236"_s;
    // The quotient is ln 10 for each number put in both logarithms, which is irrational, so the
    // digits come from an interval and not from an exact value.
    QTest::newRow("quotient of both bases")
        << u"ln 3/lg 3"_s << u"2.3025850929940456840179914546843642076011014886288"_s;
    QTest::newRow("π beside a common logarithm")
        << u"π+lg 2-π"_s << u"0.30102999566398119521373889472449302676818988146211"_s;
}

void TestEvaluator::exactLogarithms()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    QCOMPARE(evaluator::evaluate(expression), result);
}

// Where a value is undefined the evaluation fails, and where it is defined the decision is
// taken on the value: the rows of the table in which binary arithmetic got it wrong, at 9 places
// (2 where the rounding is the point).
void TestEvaluator::decidedOnTheValue_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<int>("places");
    // An empty text stands for a refusal here and does not say which kind, as evaluateRounded()
    // returns text alone.
    QTest::addColumn<QString>("shown"); // empty: must fail

    // The angle is 121 - 31 = 90 exactly. An angle off by a rounding error would miss the pole and
    // show a huge number as if it were a result.
    QTest::newRow("tangent at 90 reached by arithmetic")
        << u"tan(1.1*1.1*100-31)"_s << 9 << QString();
    // The product of the tangents is √3/3 times √3, exactly 1, so the divisor is zero and the
    // division must fail.
    QTest::newRow("tangent 30 times tangent 60 is one")
        << u"1/(tan(30)*tan(60)-1)"_s << 9 << QString();
    QTest::newRow("four times sine 60 squared is three")
        << u"1/((sin 60)^2*4-3)"_s << 9 << QString();
    QTest::newRow("negative base, exponent made whole")
        << u"(-2)^(1.1*1.1*100-114)"_s << 9 << u"-128"_s;
    QTest::newRow("factorial of a difference") << u"(1.1*1.1*100-116)!"_s << 9 << u"120"_s;
    QTest::newRow("one beside 1e120") << u"1e120+1-1e120"_s << 9 << u"1"_s;
    QTest::newRow("difference of large squares")
        << u"(10^60+7)^2-(10^60+6)*(10^60+8)"_s << 9 << u"1"_s;
    QTest::newRow("divisor of 1e-120") << u"1/(1e-120+1-1)"_s << 9 << u"1e+120"_s;
    // Rounding twice would go wrong here: with 50 digits the value becomes 0.125, and that tie
    // would go up to 0.13. Taken from the value, which lies just below the tie, the answer is
    // 0.12.
    QTest::newRow("rounded once, from the value") << u"0.125-1e-60"_s << 2 << u"0.12"_s;
    QTest::newRow("negative value rounded once") << u"-0.125+1e-60"_s << 2 << u"-0.12"_s;
    QTest::newRow("exact tie") << u"0.125"_s << 2 << u"0.13"_s;
    // The quotient is exactly 1/4, so one place meets a true tie: 0.25 goes to 0.3. An interval
    // around 0.25 could not tell which way to round.
    QTest::newRow("change of base, an exact tie") << u"lg(2)/lg(16)"_s << 1 << u"0.3"_s;
    // The inner exponent, about 3.4e4412, is told from a whole number only at the finest
    // precision; 2e95∛5 beside it was kept from the first run, too wide to tell the outer
    // exponent from one.
    QTest::newRow("second decision met at the finest precision")
        << u"1^(2e95∛5+1^(2e4412∛5))"_s << 9 << u"1"_s;

    // Roots and inverse functions of exact values are exact, so poles, zeros and whole numbers
    // built from them are decided on the exact value: √3*√3-3 is zero, arcsin(√2/2) is 45.
    QTest::newRow("tangent of twice an approximate 45")
        << u"tan(2*arcsin(√2/2))"_s << 9 << QString();
    // √2*√2/2 is 1, its inverse tangent is 45 degrees, and four times that is 180, a pole of the
    // cotangent.
    QTest::newRow("cotangent of an approximate 180")
        << u"cot(4*arctan(√2*√2/2))"_s << 9 << QString();
    QTest::newRow("division by an approximate zero") << u"1/(√3*√3-3)"_s << 9 << QString();
    QTest::newRow("factorial of an approximate whole number") << u"(√3*√3)!"_s << 9 << u"6"_s;
    QTest::newRow("negative base, approximate whole exponent") << u"(-2)^(√2*√2)"_s << 9 << u"4"_s;
    QTest::newRow("inverse sine of an approximate one") << u"arcsin(√2*√2/2)"_s << 9 << u"90"_s;
    QTest::newRow("root of an approximate zero") << u"√(√2*√2-2)"_s << 9 << u"0"_s;
    // The counterpart of the pole rows: the angle is 1e-30 degrees short of 90, so the tangent is
    // finite, about 57.3e30, and scaling it by 1e-30 gives 180/π.
    QTest::newRow("approximate value near a pole, not at it")
        << u"tan(90-1e-30)*1e-30"_s << 9 << u"57.295779513"_s;
    QTest::newRow("negative base, exponent not whole") << u"(-8)^(1/3)"_s << 9 << QString();
    QTest::newRow("factorial of a fraction") << u"(1/3*3+0.5)!"_s << 9 << QString();
    QTest::newRow("exact pole of the cotangent") << u"cot(360*3)"_s << 9 << QString();
    QTest::newRow("logarithm of an approximate zero") << u"ln(√2*√2-2)"_s << 9 << QString();
    QTest::newRow("exact zero divisor") << u"1/(0.1+0.2-0.3)"_s << 9 << QString();
    // A whole exponent needs no sign of its base: an interval around 0, squared, is about 0.
    QTest::newRow("square of an approximate zero") << u"(sin(1)^2+cos(1)^2-1)^2"_s << 9 << u"0"_s;
    QTest::newRow("cube of an approximate zero") << u"(sin(1)^2+cos(1)^2-1)^3*1e9"_s << 9 << u"0"_s;
}

// Comparing with an empty text also covers the refused rows, so a number shown where none exists
// fails in the same line as a wrong digit.
void TestEvaluator::decidedOnTheValue()
{
    QFETCH(QString, expression);
    QFETCH(int, places);
    QFETCH(QString, shown);
    QCOMPARE(evaluator::evaluateRounded(expression, places), shown);
}

using evaluator::Refusal;

// Why an expression has no value: the kind of each refusal, and where a syntax error is.
void TestEvaluator::refusalKinds_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<Refusal>("refusal");
    // For an error at the end of the text the column is one past the last character: "2+" gives 3
    // and "(1+2" gives 5.
    QTest::addColumn<int>("column"); // of a syntax error, counted from 1; else 0

    QTest::newRow("division by zero") << u"2/0"_s << Refusal::divisionByZero << 0;
    QTest::newRow("万 alone") << u"万+1"_s << Refusal::syntax << 1;
    QTest::newRow("亿 after a parenthesis") << u"(1+2)亿"_s << Refusal::syntax << 6;
    // After 万 the number is finished, so the 5 in column 3 is a second number beside it and is
    // refused there, before 千 is reached.
    QTest::newRow("one multiplier after a number") << u"2万5千"_s << Refusal::syntax << 3;
    // A letter straight after 万 makes both part of one name, so this is 2 times a name that has no
    // value here, and not 20000 followed by text. names_data() gives the name a value and expects
    // 200.
    QTest::newRow("a name that starts with 万") << u"2万达"_s << Refusal::unknownName << 0;
    QTest::newRow("degrees sign after a parenthesis") << u"sin(30)°"_s << Refusal::syntax << 8;
    QTest::newRow("round of three arguments") << u"round(1,2,3)"_s << Refusal::syntax << 10;
    QTest::newRow("a comma in a function of one argument") << u"sin(1,2)"_s << Refusal::syntax << 6;
    QTest::newRow("a comma outside any function") << u"(1,2)"_s << Refusal::syntax << 3;
    QTest::newRow("no argument") << u"max()"_s << Refusal::syntax << 5;
    QTest::newRow("an empty argument") << u"min(1,)"_s << Refusal::syntax << 7;
    QTest::newRow("places that are no whole number") << u"round(2,0.5)"_s << Refusal::domain << 0;
    QTest::newRow("places that are irrational") << u"round(2,√2)"_s << Refusal::domain << 0;
    QTest::newRow("more places than round takes") << u"round(1,1001)"_s << Refusal::domain << 0;
    QTest::newRow("root of minus π") << u"√-π"_s << Refusal::domain << 0;
    QTest::newRow("division by an exact difference")
        << u"1/(0.1+0.2-0.3)"_s << Refusal::divisionByZero << 0;
    QTest::newRow("division by logarithms that cancel")
        << u"1/(lg 2+lg 5-1)"_s << Refusal::divisionByZero << 0;
    QTest::newRow("zero to a negative power") << u"0^-1"_s << Refusal::divisionByZero << 0;
    QTest::newRow("tangent at 90") << u"tan 90"_s << Refusal::pole << 0;
    QTest::newRow("cotangent at 0") << u"cot 0"_s << Refusal::pole << 0;
    QTest::newRow("root of -1") << u"√-1"_s << Refusal::domain << 0;
    QTest::newRow("logarithm of 0") << u"lg 0"_s << Refusal::domain << 0;
    QTest::newRow("inverse sine of 2") << u"arcsin 2"_s << Refusal::domain << 0;
    QTest::newRow("negative base, exponent not whole") << u"(-2)^0.5"_s << Refusal::domain << 0;
    QTest::newRow("factorial of a fraction") << u"3.5!"_s << Refusal::domain << 0;
    QTest::newRow("factorial beyond 1000") << u"1001!"_s << Refusal::domain << 0;
    QTest::newRow("factorial of 3 plus a tiny logarithm")
        << u"(3+lg(2)*1e-5000)!"_s << Refusal::domain << 0;
    QTest::newRow("number too large") << u"1e10000"_s << Refusal::tooLarge << 0;
    QTest::newRow("product too large") << u"1e6000*1e6000"_s << Refusal::tooLarge << 0;
    // In range, but written with 50 digits they are 1e+10000, a text that reads as too large.
    QTest::newRow("rounds up to the range's end")
        << (u"9."_s + QString(49, u'9') + u"5e9999"_s) << Refusal::tooLarge << 0;
    QTest::newRow("negative, rounds to the range's end")
        << (u"-9."_s + QString(49, u'9') + u"5e9999"_s) << Refusal::tooLarge << 0;
    // The product is 1e10000 - 5e5000, which is below the limit, but its first 50 digits are all
    // nines and the rest rounds them up to 1e+10000. The check therefore has to look at the
    // rounded number as well as the value.
    QTest::newRow("computed, rounds to the range's end")
        << u"(1e5000-5)*1e5000"_s << Refusal::tooLarge << 0;
    // Too large also past the number library's own range, where an end is infinite.
    QTest::newRow("tower of nines") << u"9^9^9"_s << Refusal::tooLarge << 0;
    QTest::newRow("tower of tens") << u"10^10^10"_s << Refusal::tooLarge << 0;
    QTest::newRow("two to the 2^31") << u"2^(2^31)"_s << Refusal::tooLarge << 0;
    QTest::newRow("factorial to a factorial") << u"100!^100!"_s << Refusal::tooLarge << 0;
    QTest::newRow("pi to 10^20") << u"π^(10^20)"_s << Refusal::tooLarge << 0;
    QTest::newRow("reciprocal of a tiny number") << u"1/1e-10001"_s << Refusal::tooLarge << 0;
    // Nothing below 1e-10000 is zero: the domain is decided on the value itself.
    QTest::newRow("root of a tiny negative number") << u"√(-1e-10001)"_s << Refusal::domain << 0;
    QTest::newRow("factorial beside a tiny fraction") << u"(3+1e-10001)!"_s << Refusal::domain << 0;
    // ! asks its range before wholeness, which the interval leaves open.
    QTest::newRow("factorial of a huge approximate value")
        << u"(sin(1)*1e9000)!"_s << Refusal::domain << 0;
    QTest::newRow("factorial just beyond 1000, approximate")
        << u"(1001+sin(1)*1e-6000)!"_s << Refusal::domain << 0;
    QTest::newRow("factorial of a negative approximate value")
        << u"(-sin(1)*1e9000)!"_s << Refusal::domain << 0;
    // Nearer zero than 2^-(2^62), where the number library cannot tell a value from zero.
    QTest::newRow("too near zero") << u"0.1^(10^20)"_s << Refusal::tooSmall << 0;
    QTest::newRow("empty") << u"  "_s << Refusal::empty << 0;
    QTest::newRow("only an equals sign") << u" = "_s << Refusal::empty << 0;
    QTest::newRow("two operators") << u"2+*3"_s << Refusal::syntax << 3;
    // The operand is missed where the text ends, so the column points just behind the operator.
    QTest::newRow("operator at the end") << u"2+"_s << Refusal::syntax << 3;
    QTest::newRow("parenthesis left open") << u"(1+2"_s << Refusal::syntax << 5;
    QTest::newRow("parenthesis never opened") << u"1+2)"_s << Refusal::syntax << 4;
    QTest::newRow("character outside the language") << u"1+2#3"_s << Refusal::syntax << 4;
    // Counted in characters, the closing parenthesis is the seventh. In UTF-8 bytes it would start
    // at 11, since √ and the full-width parenthesis before it take three bytes each.
    QTest::newRow("column counts characters, not bytes") << u"√4+（2*）"_s << Refusal::syntax << 7;
    // The whole line is read for syntax before a division by zero can be reported, so the missing
    // operand at column 5 wins.
    QTest::newRow("syntax before arithmetic") << u"1/0+"_s << Refusal::syntax << 5;
    QTest::newRow("nesting too deep")
        << QString(1001, u'(') + u'1' + QString(1001, u')') << Refusal::tooDeep << 0;
    QTest::newRow("unknown name") << u"2*房租"_s << Refusal::unknownName << 0;
    QString cosines;
    // Builds √(cos0+cos1+…+cos359, and the closing parenthesis is added in the row. The cosines of
    // angles 180 degrees apart cancel in pairs, which is why the sum is zero.
    for (int degrees = 0; degrees < 360; ++degrees)
        cosines += (degrees == 0 ? u"√(cos"_s : u"+cos"_s) + QString::number(degrees);
    // The sum is 0, but only as an interval: deciding the sign of √'s operand would need the
    // finest precision for every cosine.
    QTest::newRow("root of 360 cosines") << cosines + u')' << Refusal::tooCostly << 0;
    // Exact powers are counted by the sizes they reach, trial division by the divisions tried:
    // the longest lines of them need more work than a line may take.
    QString powers;
    // Each part has 16 characters, and 17 are checked so that the final 0 still fits within
    // 32,767. The loop ends with 2,047 powers and the row has 32,753 characters.
    while (powers.size() + 17 <= 32'767)
        powers += u"(1/3+√2/7)^8191+"_s;
    QTest::newRow("longest line of exact powers") << powers + u'0' << Refusal::tooCostly << 0;
    QTest::newRow("many roots by trial division")
        << QStringList(2900, u"√(1e38+3)"_s).join(u'+') << Refusal::tooCostly << 0;
    // A sine of an angle far wider than a turn is [-1, 1], without a reduction of its ends;
    // only a precision beyond the finest could tell.
    QTest::newRow("sine of a huge irrational angle")
        << u"sin(1e9999π)"_s << Refusal::undecided << 0;
}

// Lines built to take long: huge whole angles, long sums of functions, identities repeated,
// cancellations near 1e-5000, deep nesting. Each has its value (written out by hand or with
// 120-digit mpmath), within the work a line may take.
void TestEvaluator::linesBuiltToBeSlow_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("shown"); // at 9 places

    // Joins the copies with plus signs between them and none at the end, so the result is a
    // complete expression. The lambda takes the part as text, so each copy is parsed anew.
    const auto repeated = [](const QString &part, int count) {
        QStringList parts;
        for (int i = 0; i < count; ++i)
            parts.append(part);
        return parts.join(u'+');
    };
    // 9e9999 is a whole number of turns; 10^k leaves 280 degrees for k >= 3.
    QTest::newRow("four sines of 9e9999") << repeated(u"sin9e9999"_s, 4) << u"0"_s;
    // 1e4900 leaves 280 degrees after whole turns, so the value is 35 times the sine of 280, or 35
    // * -0.984807753.
    QTest::newRow("35 sines of 1e4900") << repeated(u"sin1e4900"_s, 35) << u"-34.468271355"_s;
    QTest::newRow("the longest line of sines of 9e9999")
        << repeated(u"sin9e9999"_s, 3276) << u"0"_s;
    // Each part is 1/2 + 1/2 = 1 and its factorial is 1, so the sum is the number of copies. The
    // factorial demands a value known to be whole, which makes each copy depend on the exact
    // result.
    QTest::newRow("an identity 1,900 times") << repeated(u"(sin45²+cos45²)!"_s, 1900) << u"1900"_s;
    QTest::newRow("cancellation at 1e-5000") << u"(π+1e-5000-π)*1e5000"_s << u"1"_s;
    // π cancels and leaves 1e-5000, whose root is 1e-2500. The root's sign check needs the tiny
    // value told from zero first.
    QTest::newRow("root of a cancellation") << u"√(π-π+1e-5000)*1e2500"_s << u"1"_s;
    // Exact logarithms: 9e9999 is 3²·2^9999·5^9999, found by removing its primes; the 64-bit
    // number has no prime factor below 65536 and is no proven prime, so it stays an interval.
    QTest::newRow("300 logarithms of 9e9999")
        << repeated(u"lg(9e9999)"_s, 300) << u"2999986.272752832"_s;
    QTest::newRow("1,300 logarithms of a 64-bit number without small primes")
        << repeated(u"lg(18446744047939747781)"_s, 1300) << u"25045.695638455"_s;
    // Uses the full 1000 levels of nesting that nestingBound_data() allows. Repeating x = ln(2+x)
    // settles at the number that satisfies it, 1.146193221, so the 1 in the middle no longer
    // affects the nine places shown.
    QTest::newRow("1,000 nested logarithms")
        << u"ln(2+"_s.repeated(1000) + u'1' + QString(1000, u')') << u"1.146193221"_s;
    // Undecided at the first two precisions; the exact parts are kept for the finer runs.
    QTest::newRow("refined twice, exact parts kept")
        << u"(sin(1+1e-500)-sin 1)*1e500+(1/3*3+2^10)"_s << u"1025.017450634"_s;
    // 2,000 sines that 256 bits settle beside one part that needs the finest precision: only that
    // part may be computed again at each finer precision, or the line is too costly. The sines
    // sum to sin²80°/sin 0.5° (the sum of sines in arithmetic progression).
    QStringList sines;
    // The angles are 0.5, 1.5 and so on to 1999.5 degrees. Their sines sum to 111.137611321, to
    // which the rows below add 1, √1 and 1/2.
    for (int k = 0; k < 2000; ++k)
        sines.append(u"sin("_s + QString::number(k) + u".5)"_s);
    QTest::newRow("sines beside a cancellation")
        << sines.join(u'+') + u"+(sin(1)*1e4000+1-sin(1)*1e4000)"_s << u"112.137611321"_s;
    QTest::newRow("sines beside a root's sign that needs the finest precision")
        << sines.join(u'+') + u"+√(sin(1)*1e4000+1-sin(1)*1e4000)"_s << u"112.137611321"_s;
    // The divisor cancels to 2 instead of 1, so the quotient adds 0.5 and the total is
    // 111.637611321.
    QTest::newRow("a quotient's divisor refined, the sines not")
        << sines.join(u'+') + u"+1/(sin(1)*1e4000+2-sin(1)*1e4000)"_s << u"111.637611321"_s;
}

void TestEvaluator::linesBuiltToBeSlow()
{
    QFETCH(QString, expression);
    QFETCH(QString, shown);
    const evaluator::Outcome outcome = evaluator::calculate(expression, 9);
    // The refusal is compared before the text, so a line that runs out of its allowance is
    // reported by kind and not as a puzzling empty result.
    QCOMPARE(outcome.refusal, Refusal::none);
    QCOMPARE(outcome.text, shown);
}

// Checks the whole outcome: the kind, the column and that no text comes with it. The two places
// passed do not matter, as no row has a value to show.
void TestEvaluator::refusalKinds()
{
    QFETCH(QString, expression);
    QFETCH(Refusal, refusal);
    QFETCH(int, column);
    const evaluator::Outcome outcome = evaluator::calculate(expression, 2);
    QCOMPARE(outcome.refusal, refusal);
    QCOMPARE(outcome.column, column);
    QVERIFY(outcome.text.isEmpty());
}

// Names take their values from the caller, as exactly as typed numbers, and read like π.
void TestEvaluator::names_data()
{
    // The values behind these names are set by the lookup in names(), so a row and that lookup
    // have to be changed together.
    QTest::addColumn<QString>("expression");
    QTest::addColumn<QString>("shown"); // at 2 places; empty: refused as an unknown name
    QTest::addColumn<QString>("unknown");

    QTest::newRow("a name alone") << u"房租"_s << u"2684.5"_s << QString();
    QTest::newRow("name times a number") << u"房租*12"_s << u"32214"_s << QString();
    QTest::newRow("number before a name") << u"2房租"_s << u"5369"_s << QString();
    QTest::newRow("squared name") << u"房租²"_s << u"7206540.25"_s << QString();
    // The name stands for its value as a unit: (-3)² is 9. Pasting the text -3 into the expression
    // would give -3² = -9.
    QTest::newRow("negative value squared") << u"欠款²"_s << u"9"_s << QString();
    // For the same reason this is 2*(-3) = -6, where pasted text would read 2-3 and give -1.
    QTest::newRow("negative value after a number") << u"2欠款"_s << u"-6"_s << QString();
    // The blank is needed, because digits can belong to a name, as in x2. With it the name ends,
    // and the number after it is an implied factor.
    QTest::newRow("number after a name and a blank") << u"房租 2"_s << u"5369"_s << QString();
    QTest::newRow("name with digits and Latin letters") << u"x2+ans"_s << u"0.5"_s << QString();
    QTest::newRow("exact beyond a double")
        << u"大数+1-大数"_s << u"1"_s << QString(); // 1e30+1 is not a double
    // The angle is 2684.5 - 2654.5 = 30 degrees.
    QTest::newRow("function before a name") << u"sin(房租-2654.5)"_s << u"0.5"_s << QString();
    QTest::newRow("function of a name") << u"√x2"_s << u"0.5"_s << QString();
    QTest::newRow("a name that starts with 万") << u"2万达"_s << u"200"_s << QString();
    // Function names and pi are the exception to digits joining a name: sin30 is the sine of 30
    // and pi2 is π times 2, so the two multiples of π cancel and 0.5 is left.
    QTest::newRow("function name runs into digits") << u"sin30+pi2-2π"_s << u"0.5"_s << QString();
    QTest::newRow("any letter case of a function") << u"SIN30"_s << u"0.5"_s << QString();
    QTest::newRow("closing equals sign") << u"房租 + 0.5 ="_s << u"2685"_s << QString();
    QTest::newRow("full-width closing equals sign") << u"25+30＝"_s << u"55"_s << QString();

    QTest::newRow("unknown name") << u"房租+水费"_s << QString() << u"水费"_s;
    QTest::newRow("letters that are no function") << u"sinh(1)"_s << QString() << u"sinh"_s;
    // The lookup finds this name, but its text, 12元, is not a plain number and the name counts as
    // unknown. The 元 that may follow a number typed in an expression is not accepted in a value.
    QTest::newRow("value that is no number") << u"坏值*2"_s << QString() << u"坏值"_s;
    // Neither name has a value, and the outcome names the leftmost one.
    QTest::newRow("first unknown name counts") << u"甲+乙"_s << QString() << u"甲"_s;
}

void TestEvaluator::names()
{
    QFETCH(QString, expression);
    QFETCH(QString, shown);
    QFETCH(QString, unknown);
    // Stands in for the caller's store of names. It returns the value as text, so 1e30 arrives
    // without passing through a double, and std::nullopt for a name it does not have. Blanks
    // around a value, as for ans, do not harm it.
    const evaluator::NameLookup lookup = [](QStringView name) -> std::optional<QString> {
        if (name == u"房租")
            return u"2684.5"_s;
        if (name == u"欠款")
            return u"-3"_s;
        if (name == u"x2")
            return u"0.25"_s;
        if (name == u"ans")
            return u" 0.25 "_s;
        if (name == u"大数")
            return u"1e30"_s;
        if (name == u"万达")
            return u"100"_s;
        if (name == u"坏值")
            return u"12元"_s;
        return std::nullopt;
    };
    const evaluator::Outcome outcome = evaluator::calculate(expression, 2, lookup);
    QCOMPARE(outcome.text, shown);
    // An empty expected text doubles as the sign that the name must be refused, so no row here can
    // expect any other kind of refusal.
    QCOMPARE(outcome.refusal, shown.isEmpty() ? Refusal::unknownName : Refusal::none);
    QCOMPARE(outcome.name, unknown);
}

// Letter case does not matter, and the whole name has to match: sin is reserved, while sinh and
// minute, which merely begin like functions, are free. ans is free as well, so it takes its value
// from the lookup like other names.
void TestEvaluator::reservedNames_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("reserved");

    QTest::newRow("function") << u"sin"_s << true;
    QTest::newRow("function in capitals") << u"SQRT"_s << true;
    QTest::newRow("other spelling of a function") << u"Asin"_s << true;
    QTest::newRow("constant") << u"Pi"_s << true;
    QTest::newRow("longer than a function") << u"sinh"_s << false;
    QTest::newRow("functions of several arguments") << u"Max"_s << true;
    QTest::newRow("round") << u"ROUND"_s << true;
    QTest::newRow("longer than min") << u"minute"_s << false;
    // Free as a name, although in an expression a function name followed by digits is read as the
    // function of that number, as sin30 is in names_data().
    QTest::newRow("function and digits") << u"sin2"_s << false;
    QTest::newRow("Chinese label") << u"房租"_s << false;
    QTest::newRow("previous result") << u"ans"_s << false;
    QTest::newRow("symbol") << u"π"_s << false;
}

void TestEvaluator::reservedNames()
{
    QFETCH(QString, name);
    QFETCH(bool, reserved);
    QCOMPARE(evaluator::isReservedName(name), reserved);
}

void TestEvaluator::nestingBound_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("one level") << 1 << true;
    // The documented limit, written out: raising the constant must fail here.
    QTest::newRow("at the limit") << 1000 << true;
    QTest::newRow("one beyond the limit") << 1001 << false;
    QTest::newRow("a million levels") << 1'000'000 << false;
}

// Tests the limit with plain parentheses and with nested functions, then shows that many groups
// side by side do not count towards it. A row of a million levels must be refused in an orderly
// way, without exhausting the stack.
void TestEvaluator::nestingBound()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    // Depth 1 gives (-2)*3. The parentheses do not change the value, so each accepted depth must
    // give -6 and each refused one an empty text.
    const QString expression = QString(depth, u'(') + u"-2"_s + QString(depth, u')') + u"*3"_s;
    QCOMPARE(evaluator::evaluate(expression), accepted ? u"-6"_s : QString());

    // A function's parentheses count alike.
    QString functions;
    // The second condition stops one level above evaluator::maxNesting, which is enough to be
    // refused, so the row of a million levels builds no longer text than it needs.
    for (int i = 0; i < depth && i <= evaluator::maxNesting; ++i)
        functions += u"sin("_s;
    // Each "sin(" has four characters, so this is the number of levels actually opened. It can be
    // less than depth, and closing depth parentheses would then be a syntax error that hides what
    // is being tested.
    const qsizetype opened = functions.size() / 4;
    functions += u'0' + QString(opened, u')');
    QCOMPARE(evaluator::calculate(functions, 1).ok(), accepted);

    // Depth is the current nesting, not the number of parentheses: many shallow groups in a
    // row are fine.
    QString shallow = u"0"_s;
    // Capped at 100,000 groups, which is already a hundred times the nesting limit. The result
    // must be accepted in each row, including those whose depth is refused above.
    for (int i = 0; i < depth && i < 100'000; ++i)
        shallow += u"+(1)"_s;
    QVERIFY(evaluator::calculate(shallow, 1).ok());
}

// An even number of minuses cancels and an odd number leaves one, so a single sign lost or counted
// twice changes the answer. Signs with no operand must still be refused after all of them are
// read. A parser that called itself for each sign would risk running out of stack at this length.
void TestEvaluator::manyUnarySigns()
{
    const int count = 1'000'000;
    QCOMPARE(evaluator::evaluate(QString(count, u'-') + u"1"_s), u"1"_s);
    QCOMPARE(evaluator::evaluate(QString(count - 1, u'-') + u"1"_s), u"-1"_s);
    QCOMPARE(evaluator::evaluate(u"2*"_s + QString(count, u'+') + u"(3)"_s), u"6"_s);
    QVERIFY(evaluator::evaluate(QString(count, u'-')).isEmpty());
}

void TestEvaluator::longPowerChain()
{
    // A million bases waiting for their exponents, and a million roots of numbers, read without
    // recursion.
    const int count = 1'000'000;
    QString chain;
    for (int i = 0; i < count; ++i)
        chain += u"1^-"_s;
    // The chain reads 1^-1^-…1^-2 and is worked from the right: 1^-2 is 1, and each base before it
    // is again 1 to the power -1. The value is trivial on purpose, so the length is what is
    // tested.
    QCOMPARE(evaluator::evaluate(chain + u"2"_s), u"1"_s);
    QString roots;
    for (int i = 0; i < count; ++i)
        roots += u"+√4"_s;
    // The first plus is a sign and the others add, so the sum is a million times 2.
    QCOMPARE(evaluator::evaluate(roots), u"2000000"_s);
}

void TestEvaluator::longExpression()
{
    // About 6 MB: "1.5+2*3-4/5+" repeated, half a million times 6.7, with no error piling up
    // over the 2 million operations.
    const QString chunk = u"1.5+2*3-4/5+"_s;
    const int repeats = 500'000;
    // Each part ends in a plus sign, so the final 0 supplies the last operand without changing the
    // sum.
    QString expression = chunk.repeated(repeats) + u'0';
    QCOMPARE(evaluator::evaluate(expression), u"3350000"_s);

    // The same text with one bad character at the very end is rejected.
    expression += u'^';
    // The added ^ has no exponent after it. The error lies behind six million characters that are
    // correct, and it must still be found and reported as a syntax error, not as a result of the
    // part before it.
    QCOMPARE(evaluator::calculate(expression, 1).refusal, evaluator::Refusal::syntax);
}

// Runs the tests without creating an application object, which the evaluator does not need. A test
// that requires an event loop would need another main macro.
QTEST_APPLESS_MAIN(TestEvaluator)
#include "tst_evaluator.moc"
