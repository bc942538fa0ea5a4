/*
 * Feeds expression texts to the evaluator and checks both the exact text of each accepted result
 * and the refusal of everything else. Results are read in two ways: evaluate() gives text, empty
 * on refusal, and evaluateValue() gives an optional number. The table-driven tests cover grammar,
 * number forms, range limits and nesting depth, while the last two build inputs of a million signs
 * and of millions of characters. The tests share no state, so they can run in any order.
 */
#include "evaluator.h"
#include "numbertext.h"

#include <QTest>

using namespace Qt::StringLiterals;

class TestEvaluator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // QTest finds the table of a test by its name plus "_data", so the two slots of a pair have to
    // be renamed together.
    void evaluatesExpressions_data();
    void evaluatesExpressions();
    void rejectsExpressions_data();
    void rejectsExpressions();
    void nestingBound_data();
    void nestingBound();
    void manyUnarySigns();
    void longExpression();
};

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
    QTest::newRow("exponent with plus") << u"1e+21"_s << u"1e+21"_s;
    // Together with the 3e-8 row below, this places the change of notation for small results:
    // 2.5e-7 is still written out in plain decimals, 3e-8 is not.
    QTest::newRow("capital exponent with minus") << u"2.5E-7"_s << u"0.00000025"_s;
    QTest::newRow("exponent without sign") << u"3e2"_s << u"300"_s;
    QTest::newRow("point before exponent") << u"1.e3"_s << u"1000"_s;
    QTest::newRow("small exponent result continued") << u"1.5e-8*2"_s << u"3e-8"_s;
    QTest::newRow("large exponent result continued") << u"-2.5e+300/5"_s << u"-5e+299"_s;
    // Too small for a double, the literal becomes 0 and the sum goes on, whereas a literal that is
    // too large, such as 1e400, is refused.
    QTest::newRow("underflowing literal is zero") << u"1e-400+1"_s << u"1"_s;

    // Operators, precedence and associativity.
    QTest::newRow("division to shortest digits") << u"10/3"_s << u"3.3333333333333335"_s;
    // The result isn't tidied for display: it gets the fewest digits that read back as the same
    // double, here seventeen.
    QTest::newRow("shortest sum") << u"0.1+0.2"_s << u"0.30000000000000004"_s;
    QTest::newRow("multiplication before addition") << u"1+2*3"_s << u"7"_s;
    QTest::newRow("division before subtraction") << u"10-6/2"_s << u"7"_s;
    QTest::newRow("subtraction is left associative") << u"10-4-3"_s << u"3"_s;
    QTest::newRow("division is left associative") << u"64/4/2"_s << u"8"_s;
    // Grouping from the right would give 8/(2*4) = 1.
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
    QTest::newRow("mixed signs") << u"-+-+-2"_s << u"-2"_s;
    QTest::newRow("minus before parenthesis") << u"-(2+3)*2"_s << u"-10"_s;
    QTest::newRow("minus inside parenthesis") << u"(-2)*(-3)"_s << u"6"_s;
    // In floating point -0 keeps its sign and would print as "-0"; the text has to drop it, here
    // and for the product in the next row.
    QTest::newRow("negative zero shown as zero") << u"-0"_s << u"0"_s;
    QTest::newRow("negative zero product") << u"-1*0"_s << u"0"_s;

    // Blanks between tokens.
    QTest::newRow("spaces") << u" 1 +  2 "_s << u"3"_s;
    QTest::newRow("tabs") << u"\t( 1\t*\t2 )\t"_s << u"2"_s;
    QTest::newRow("blank between signs") << u"- - 1"_s << u"1"_s;

    // Range limits that are still finite.
    QTest::newRow("largest double") << u"1.7976931348623157e+308"_s << u"1.7976931348623157e+308"_s;
    QTest::newRow("smallest subnormal") << u"5e-324"_s << u"5e-324"_s;
    QTest::newRow("product underflows to zero") << u"1e-200*1e-200"_s << u"0"_s;
}

void TestEvaluator::evaluatesExpressions()
{
    QFETCH(QString, expression);
    QFETCH(QString, result);
    QCOMPARE(evaluator::evaluate(expression), result);
}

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
    QTest::newRow("two numbers") << u"1 2"_s;
    QTest::newRow("two points") << u"1.2.3"_s;
    QTest::newRow("point alone") << u"."_s;
    QTest::newRow("point and exponent only") << u".e5"_s;
    QTest::newRow("exponent without digits") << u"1e"_s;
    QTest::newRow("exponent sign without digits") << u"1e+"_s;
    // "1e+2" is already a complete number, so it is the "e" left over that makes this fail.
    QTest::newRow("exponent sign then operand") << u"1e+2e"_s;
    QTest::newRow("blank inside number") << u"1 .5"_s;
    QTest::newRow("blank before exponent") << u"1 e5"_s;
    QTest::newRow("unclosed parenthesis") << u"(1+2"_s;
    QTest::newRow("unopened parenthesis") << u"1+2)"_s;
    QTest::newRow("implicit multiplication") << u"2(3)"_s;
    QTest::newRow("operand after parenthesis") << u"(2)3"_s;
    QTest::newRow("sign alone") << u"-"_s;

    // Characters outside the language.
    QTest::newRow("power") << u"2^3"_s;
    QTest::newRow("comma") << u"1,5"_s;
    QTest::newRow("equals sign") << u"1+2="_s;
    QTest::newRow("formula with result") << u"10/3=3.33"_s;
    QTest::newRow("letters") << u"abs(1)"_s;
    QTest::newRow("infinity word") << u"Infinity"_s;
    QTest::newRow("hexadecimal") << u"0x10"_s;
    QTest::newRow("percent") << u"50%"_s;
    // Spaces and tabs are the blanks accepted between tokens; a line break is refused, as is the
    // non-breaking space below.
    QTest::newRow("line break") << u"1+\n2"_s;
    QTest::newRow("zero character") << QStringLiteral("1+") + QChar(0) + QStringLiteral("2");
    // QChar::isDigit() is true for this character, so a digit test built on it would let it
    // through.
    QTest::newRow("full-width digit") << u"１+1"_s;
    QTest::newRow("full-width plus") << u"1＋1"_s;
    QTest::newRow("chinese text") << u"错误"_s;
    QTest::newRow("non-breaking space") << u"1\u00a0+1"_s;

    // Division by zero.
    QTest::newRow("division by zero") << u"1/0"_s;
    QTest::newRow("zero by zero") << u"0/0"_s;
    QTest::newRow("division by negative zero") << u"1/-0"_s;
    QTest::newRow("division by zero expression") << u"1/(2-2)"_s;
    // No zero is written here: the divisor only becomes 0 when the product underflows, so the
    // check has to look at the computed value.
    QTest::newRow("division by underflowed zero") << u"1/(1e-200*1e-200)"_s;

    // Non-finite values.
    QTest::newRow("overflowing literal") << u"1e400"_s;
    // Infinity minus infinity is NaN, so testing the result for infinity alone would miss this
    // one.
    QTest::newRow("overflowing literal in sum") << u"1e400-1e400"_s;
    QTest::newRow("overflowing product") << u"1e300*1e300"_s;
    QTest::newRow("overflowing quotient") << u"1e300/1e-300"_s;
    QTest::newRow("overflowing sum") << u"1.7976931348623157e308+1.7976931348623157e308"_s;
    // The exact answer, 1e300, would fit in a double, but the first product is already infinite
    // and dividing cannot bring it back.
    QTest::newRow("overflowing intermediate recovered later") << u"1e300*1e300/1e300"_s;
}

void TestEvaluator::rejectsExpressions()
{
    QFETCH(QString, expression);
    QVERIFY(!evaluator::evaluateValue(expression).has_value());
    QVERIFY(evaluator::evaluate(expression).isEmpty());
}

void TestEvaluator::nestingBound_data()
{
    QTest::addColumn<int>("depth");
    QTest::addColumn<bool>("accepted");

    QTest::newRow("one level") << 1 << true;
    QTest::newRow("at the limit") << evaluator::maxNesting << true;
    QTest::newRow("one beyond the limit") << evaluator::maxNesting + 1 << false;
    // Guards the stack: a parser that recursed for each parenthesis without a bound could run out
    // of it here instead of refusing.
    QTest::newRow("a million levels") << 1'000'000 << false;
}

void TestEvaluator::nestingBound()
{
    QFETCH(int, depth);
    QFETCH(bool, accepted);
    // Depth 1 gives "(-2)*3", which is -6. The factor after the last parenthesis shows that
    // parsing carries on correctly once every level is closed.
    const QString expression = QString(depth, u'(') + u"-2"_s + QString(depth, u')') + u"*3"_s;
    const auto value = evaluator::evaluateValue(expression);
    QCOMPARE(value.has_value(), accepted);
    // A refused expression leaves the optional empty, and dereferencing it then would be undefined
    // behaviour.
    if (accepted)
        QCOMPARE(*value, -6.0);

    // Depth is the current nesting, not the number of parentheses: many shallow groups in a
    // row are fine.
    QString shallow = u"0"_s;
    // This part must succeed even in rows whose depth is refused above: one beyond the limit gives
    // maxNesting + 1 groups, each only one level deep. The cap keeps the million row's text to
    // about 400,000 characters.
    for (int i = 0; i < depth && i < 100'000; ++i)
        shallow += u"+(1)"_s;
    QVERIFY(evaluator::evaluateValue(shallow).has_value());
}

void TestEvaluator::manyUnarySigns()
{
    // Has to stay even: an even run of minus signs cancels out to 1, and one sign fewer gives -1.
    const int count = 1'000'000;
    QCOMPARE(evaluator::evaluate(QString(count, u'-') + u"1"_s), u"1"_s);
    QCOMPARE(evaluator::evaluate(QString(count - 1, u'-') + u"1"_s), u"-1"_s);
    QCOMPARE(evaluator::evaluate(u"2*"_s + QString(count, u'+') + u"(3)"_s), u"6"_s);
    QVERIFY(evaluator::evaluate(QString(count, u'-')).isEmpty());
}

void TestEvaluator::longExpression()
{
    // About 6 MB: "1.5+2*3-4/5+" repeated, evaluated left to right like the evaluator does.
    const QString chunk = u"1.5+2*3-4/5+"_s;
    const int repeats = 500'000;
    QString expression;
    // Each chunk has 12 characters, so this reserves 6,000,000 and one more for the closing digit.
    expression.reserve(chunk.size() * repeats + 1);
    double expected = 0;
    for (int i = 0; i < repeats; ++i) {
        expression += chunk;
        // C++ also adds from left to right, so every step rounds as in the text. Shortening this
        // to expected += 6.7 would round differently and break the exact comparison below.
        expected = expected + 1.5 + 2.0 * 3.0 - 4.0 / 5.0;
    }
    // Every chunk ends in "+", so the text needs a last operand; 0 leaves the sum unchanged.
    expression += u'0';
    const auto value = evaluator::evaluateValue(expression);
    QVERIFY(value.has_value());
    // QCOMPARE allows doubles a small relative difference, so == is used to demand the identical
    // value.
    QVERIFY(*value == expected);

    // The same text with one bad character at the very end is rejected.
    expression += u'^';
    // The whole text before the bad character is valid, so this fails if the evaluator returns a
    // value without checking that it reached the end.
    QVERIFY(!evaluator::evaluateValue(expression).has_value());
}

QTEST_APPLESS_MAIN(TestEvaluator)
#include "tst_evaluator.moc"
