// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// The history box as a notebook: Enter on a line, names from labels, ans, recalculating a month
// of accounts after amounts were changed, and the CSV table. Every expected line is written out
// by hand.

#include "notebook.h"

#include <QTest>

using namespace Qt::StringLiterals;
using evaluator::Refusal;
using Action = notebook::EnterEdit::Action;

namespace {

// The lambda captures the list by value, so the accessor stays usable after the list it was built
// from is gone; refusalColumn() relies on this when it passes a temporary. QStringList::at()
// requires a valid index, so code given this accessor must stay between 0 and the line count it
// was told.
notebook::LineAt linesOf(const QStringList &lines)
{
    return [lines](qsizetype index) { return lines.at(index); };
}

// A month of accounts as a user left it: 房租 and 水电 changed since their results were
// written, a line asking for its result with a closing "=", a line never entered, and
// everything below still holding the results of the old amounts.
const QStringList monthAsEdited = {
    u"一月账目"_s,
    u"房租：2,600=2,500"_s,
    u"水电：230=215.5"_s,
    u"午饭：25+30="_s,
    u"打车：18"_s,
    u"小计=2,770.5"_s,
    u""_s,
    u"全年房租：房租*12=30,000"_s,
    u"ans/4=7,500"_s,
    u"Rent：1000/3=333.33"_s,
    u"rent*3=1,000"_s,
    u"房租：3,200=3,200"_s,
    u"房租+1=2,601"_s,
    u"pi：5=5"_s,
    u"pi*2="_s,
    u"合计：7=7"_s,
    u"合计*2=14"_s,
    u"未知*2=4"_s,
    u"合计="_s,
    u""_s,
};

// The same month after recalculating, two places, grouped: worked out by hand.
const QStringList monthRecalculated = {
    u"一月账目"_s,                 // no result: left alone
    u"房租：2,600=2,600"_s,        // the changed amount
    u"水电：230=230"_s,            //
    u"午饭：25+30=55"_s,           // asked for with a closing "="
    u"打车：18"_s,                 // never entered: left alone, not in the total
    u"小计=2,885"_s,               // 2600 + 230 + 55
    u""_s,                         //
    u"全年房租：房租*12=31,200"_s, // 房租 of line 1: 2600 * 12
    u"ans/4=7,800"_s,              // the result just above: 31200 / 4
    u"Rent：1000/3=333.33"_s,      //
    u"rent*3=999.99"_s,            // the value as written on its line, letters in any case
    u"房租：3,200=3,200"_s,        // defined again
    u"房租+1=3,201"_s,             // from here on 3200
    u"pi：5=5"_s,                  // a constant as a label names nothing
    u"pi*2=6.28"_s,                // so pi is still π
    u"合计：7=7"_s,                // a total word as a label names nothing
    u"合计*2"_s,                   // refused: loses its result
    u"未知*2"_s,                   // an unknown name: refused
    u"合计=46,752.6"_s,            // 31200+7800+333.33+999.99+3200+3201+5+6.28+7
    u""_s,
};

} // namespace

// Qt Test runs the private slots as test functions, and a slot whose name ends in _data fills the
// table for the slot of the same name without that ending. The column names and types declared
// there must match the QFETCH and QTEST calls in the partner, or the row fails at run time.
class TestNotebook : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineModel_data();
    void lineModel();
    void enter_data();
    void enter();
    void recalculateMonth();
    void blockSummaries_data();
    void blockSummaries();
    void explicitRounding();
    void recalculateKeepsTextAndValues();
    void flowBelow_data();
    void flowBelow();
    void lastFilledBlock_data();
    void lastFilledBlock();
    void refusalColumn_data();
    void refusalColumn();
    void enterAgreesWithRecalculation();
    void expressionBoxSeesTheNotebook();
    void csvBytes();
};

// Pins down how one line splits into label, expression and result, without evaluating anything.
// The cut is at the first equals sign, and a colon counts as a label's end only before that sign.
void TestNotebook::lineModel_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("holdsResult");
    QTest::addColumn<QString>("withResult"); // the line with the result "9"
    QTest::addColumn<QString>("withoutResult");

    QTest::newRow("plain expression")
        << u"1+1"_s << u""_s << u"1+1"_s << false << u"1+1=9"_s << u"1+1"_s;
    QTest::newRow("with its result")
        << u"1+1=2"_s << u""_s << u"1+1"_s << true << u"1+1=9"_s << u"1+1"_s;
    QTest::newRow("closing equals asks")
        << u"25+30="_s << u""_s << u"25+30"_s << true << u"25+30=9"_s << u"25+30"_s;
    // Either form of the equals sign is recognised, but the result is written back behind an ASCII
    // one: 25+30＝ becomes 25+30=9.
    QTest::newRow("full-width closing equals asks")
        << u"25+30＝"_s << u""_s << u"25+30"_s << true << u"25+30=9"_s << u"25+30"_s;
    QTest::newRow("label, grouped result") << u"房租：2,500=2,500"_s << u"房租"_s << u"2,500"_s
                                           << true << u"房租：2,500=9"_s << u"房租：2,500"_s;
    // The label name is trimmed to Rent, but the line itself keeps its blanks. The expression is
    // "100 " with its trailing blank, and withResult() replaces just what follows the equals sign,
    // so " Rent :100 = 100" becomes " Rent :100 =9".
    QTest::newRow("ASCII colon, blanks around the label")
        << u" Rent :100 = 100"_s << u"Rent"_s << u"100 "_s << true << u" Rent :100 =9"_s
        << u" Rent :100 "_s;
    // The tail "2=2" is not a single number, so holdsResult() is false, yet withResult() still
    // drops everything from the first equals sign on. The two answers are independent.
    QTest::newRow("several equals: all replaced")
        << u"a：1+1=2=2"_s << u"a"_s << u"1+1"_s << false << u"a：1+1=9"_s << u"a：1+1"_s;
    // withResult() would overwrite the user's words, since it does not look at what it replaces.
    // The false from holdsResult() is what tells such a line apart from one whose tail is a
    // calculated number.
    QTest::newRow("words after equals are the user's")
        << u"1+1=见发票"_s << u""_s << u"1+1"_s << false << u"1+1=9"_s << u"1+1"_s;
    QTest::newRow("a colon after equals is no label")
        << u"1+1=2：x"_s << u""_s << u"1+1"_s << false << u"1+1=9"_s << u"1+1"_s;
}

void TestNotebook::lineModel()
{
    QFETCH(QString, line);
    QFETCH(QString, label);
    QFETCH(QString, expression);
    QFETCH(bool, holdsResult);
    QFETCH(QString, withResult);
    QFETCH(QString, withoutResult);

    QCOMPARE(notebook::labelName(line).toString(), label);
    QCOMPARE(notebook::partsOf(line).expression.toString(), expression);
    QCOMPARE(notebook::holdsResult(line), holdsResult);
    QCOMPARE(notebook::withResult(line, u"9"), withResult);
    QCOMPARE(notebook::withoutResult(line), withoutResult);
}

// Each row gives the notebook, the line the caret is on and the edit expected back. Two patterns
// hold through the table: breakAfter is true for a written, kept or refused line that is the last
// one, and false when lines follow or the action is itself a line break; written is empty unless
// the action is Action::written.
void TestNotebook::enter_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("caret");
    QTest::addColumn<Action>("action");
    QTest::addColumn<QString>("written");
    QTest::addColumn<bool>("breakAfter");
    QTest::addColumn<Refusal>("refusal");
    QTest::addColumn<QString>("name"); // the unknown name

    const Refusal none = Refusal::none;
    QTest::newRow("typed on the last line")
        << QStringList{u"1+2=3"_s, u"4*5"_s} << 1 << Action::written << u"4*5=20"_s << true << none
        << QString();
    QTest::newRow("an earlier line edited: its result replaced there")
        << QStringList{u"1+5=2"_s, u"2+2=4"_s, u"3+3=6"_s, u""_s} << 0 << Action::written
        << u"1+5=6"_s << false << none << QString();
    // Grouping is switched off in enter(), so the result is written as 2600, while the comma the
    // user typed in 2,600 stays. The total below is not part of the edit, although its amount is
    // now out of date.
    QTest::newRow("the label stays, the grouped result goes")
        << QStringList{u"房租：2,600=2,500"_s, u"小计=2,684.5"_s} << 0 << Action::written
        << u"房租：2,600=2600"_s << false << none << QString();
    QTest::newRow("closing equals") << QStringList{u"25+30="_s} << 0 << Action::written
                                    << u"25+30=55"_s << true << none << QString();
    // The refusal comes back with an empty replacement text, so a half-typed line is not lost to
    // an edit. A line follows, so no break is asked for.
    QTest::newRow("a refused line stays whole")
        << QStringList{u"周一午饭：26+"_s, u""_s} << 0 << Action::refused << QString() << false
        << Refusal::syntax << QString();
    QTest::newRow("a label with nothing after it is text")
        << QStringList{u"午饭："_s} << 0 << Action::kept << QString() << true << none << QString();
    // Nothing here has a digit or a name defined above, so the line is taken as text and kept
    // rather than refused as an unknown name. The next rows but one show the two things that turn
    // words into a calculation.
    QTest::newRow("a heading is text, and the caret moves on")
        << QStringList{u"一月份账目"_s} << 0 << Action::kept << QString() << true << none
        << QString();
    QTest::newRow("a note on an earlier line stays, unbroken")
        << QStringList{u"1=1"_s, u"备注：交水电费（三月）。"_s, u"2"_s} << 1 << Action::kept
        << QString() << false << none << QString();
    QTest::newRow("a name a line above defines makes a calculation")
        << QStringList{u"房租：3000=3000"_s, u"房租"_s} << 1 << Action::written << u"房租=3000"_s
        << true << none << QString();
    // The digits make this a calculation, and the whole word is then looked up as one name. The
    // reported name is therefore 发票A002, not just the part before the digits.
    QTest::newRow("a digit inside a name makes a calculation")
        << QStringList{u"发票A002"_s} << 0 << Action::refused << QString() << true
        << Refusal::unknownName << u"发票A002"_s;
    // With nothing between the label and the equals sign there is no expression to work out. The
    // number after the sign is the user's own input, so Enter must leave it alone.
    QTest::newRow("a typed value stays") << QStringList{u"税：=10"_s, u"税*2"_s} << 0
                                         << Action::kept << QString() << false << none << QString();
    QTest::newRow("a typed value without a label, last line")
        << QStringList{u"=250"_s} << 0 << Action::kept << QString() << true << none << QString();
    QTest::newRow("empty line: a line break")
        << QStringList{u"1"_s, u""_s} << 1 << Action::lineBreak << QString() << false << none
        << QString();
    QTest::newRow("blank line: a line break") << QStringList{u" \t"_s} << 0 << Action::lineBreak
                                              << QString() << false << none << QString();
    // The caret index equals the line count here. The lookup must be skipped in that case, because
    // linesOf() would be asked for an index past the end of the list.
    QTest::newRow("caret past the lines")
        << QStringList{u"1"_s} << 1 << Action::lineBreak << QString() << false << none << QString();
    QTest::newRow("a refused last line gets its line break")
        << QStringList{u"餐费：30=30"_s, u"房租*12"_s} << 1 << Action::refused << QString() << true
        << Refusal::unknownName << u"房租"_s;
    // Names ignore letter case and the search goes upward, so A finds a：2=2 before a：1=1 and gives
    // 2*10=20.
    QTest::newRow("a name is the nearest label's")
        << QStringList{u"a：1=1"_s, u"a：2=2"_s, u"A*10"_s} << 2 << Action::written << u"A*10=20"_s
        << true << none << QString();
    // The search stops at the nearest label even when that line has no result. Going on to the
    // older 3000 would silently calculate with an amount the user has since replaced.
    QTest::newRow("the nearest label without a result names nothing")
        << QStringList{u"房租：3000=3000"_s, u"房租：3200"_s, u"房租*2"_s} << 2 << Action::refused
        << QString() << true << Refusal::unknownName << u"房租"_s;
    // The search starts above the line itself, so x is 5 from the first line and the result is
    // 5+1=6. Reading its own old result would make the value grow with each Enter.
    QTest::newRow("a line's own label is the one above")
        << QStringList{u"x：5=5"_s, u"x：x+1=5"_s} << 1 << Action::written << u"x：x+1=6"_s << true
        << none << QString();
    // The label ans defines no name, and ans reads the closest result above, 5, which gives 6
    // rather than 101.
    QTest::newRow("ans is the nearest result, not a label named ans")
        << QStringList{u"ans：100=100"_s, u"5=5"_s, u"ans+1"_s} << 2 << Action::written
        << u"ans+1=6"_s << true << none << QString();
    QTest::newRow("ans skips lines without a result")
        << QStringList{u"7=7"_s, u"备注"_s, u""_s, u"ans*2"_s} << 3 << Action::written
        << u"ans*2=14"_s << true << none << QString();
    QTest::newRow("ans with no result above")
        << QStringList{u"3+ans"_s} << 0 << Action::refused << QString() << true
        << Refusal::unknownName << u"ans"_s;
    QTest::newRow("a function as a label names nothing")
        << QStringList{u"sin：5=5"_s, u"sin 30"_s} << 1 << Action::written << u"sin 30=0.5"_s
        << true << none << QString();
    // Adding upward from the total takes 3 and 2 and stops at the empty line, so the 1 in the
    // block before is left out.
    QTest::newRow("a total's block ends at an empty line")
        << QStringList{u"1=1"_s, u""_s, u"2=2"_s, u"3=3"_s, u"sum"_s} << 4 << Action::written
        << u"sum=5"_s << true << none << QString();
    // 万 after a number multiplies by 10000, so the maximum of 20000 and 35000 is 35000.
    // round(2.675,2) must give 2.68, leaving 34997.32; a binary double holds slightly less than
    // 2.675 and would round to 2.67, giving 34997.33.
    QTest::newRow("万 after a number, 万 in a name, a comma between arguments")
        << QStringList{u"万达：2万=20000"_s, u"max(万达,3.5万)-round(2.675,2)"_s} << 1
        << Action::written << u"max(万达,3.5万)-round(2.675,2)=34997.32"_s << true << none
        << QString();
    // √π is about 1.7725, the sine of 30 degrees is 0.5 and log10(100) is 2, together 4.2725,
    // shown as 4.27. The digits of log10 must be read as part of the function's name.
    QTest::newRow("functions of constants, log10, the degrees sign")
        << QStringList{u"√π+sin 30°+log10(100)"_s} << 0 << Action::written
        << u"√π+sin 30°+log10(100)=4.27"_s << true << none << QString();
    // The empty line ends a total's block but not the reach of a name: 餐费 is 2+3=5 and is still
    // found below it, giving 10.
    QTest::newRow("a labelled total names its sum")
        << QStringList{u"2=2"_s, u"3=3"_s, u"餐费：小计=5"_s, u""_s, u"餐费*2"_s} << 4
        << Action::written << u"餐费*2=10"_s << true << none << QString();
}

void TestNotebook::enter()
{
    QFETCH(QStringList, lines);
    QFETCH(int, caret);
    QFETCH(Action, action);
    QFETCH(QString, written);
    QFETCH(bool, breakAfter);
    QFETCH(Refusal, refusal);
    QFETCH(QString, name);

    // The braces hold the number of decimal places and whether thousands are grouped. Only text
    // comes in, so names and ans have to be found by reading the lines above the caret.
    const notebook::EnterEdit edit =
        notebook::enter(linesOf(lines), lines.size(), caret, {2, false});
    QCOMPARE(edit.action, action);
    QCOMPARE(edit.line, written);
    QCOMPARE(edit.breakAfter, breakAfter);
    QCOMPARE(edit.evaluation.outcome.refusal, refusal);
    QCOMPARE(edit.evaluation.outcome.name, name);
}

void TestNotebook::recalculateMonth()
{
    const notebook::Recalculation got = notebook::recalculateAll(monthAsEdited, {2, true});
    // A failed QCOMPARE leaves the test function, so comparing the sizes first keeps the loop
    // below from indexing past the end of monthRecalculated.
    QCOMPARE(got.lines.size(), monthRecalculated.size());
    for (qsizetype i = 0; i < got.lines.size(); ++i)
        QCOMPARE(got.lines[i] + u"  (line "_s + QString::number(i) + u')',
                 monthRecalculated[i] + u"  (line "_s + QString::number(i) + u')');
    QCOMPARE(got.changedLines, (QList<qsizetype>{1, 2, 3, 5, 7, 8, 10, 12, 14, 16, 17, 18}));
    QCOMPARE(got.failed, 2);
    QCOMPARE(got.failedLines, (QList<qsizetype>{16, 17}));
    QCOMPARE(got.refusals.size(), 2);
    QCOMPARE(got.refusals[0].outcome.name, u"合计"_s);
    QCOMPARE(got.refusals[1].outcome.name, u"未知"_s);

    // Recalculating again changes nothing: every result already follows from the lines above.
    const notebook::Recalculation again = notebook::recalculateAll(got.lines, {2, true});
    QCOMPARE(again.lines, monthRecalculated);
    // The two refused lines lost their equals sign in the first pass, so they no longer ask for a
    // result and are not counted as failures a second time.
    QCOMPARE(again.failed, 0);
    QVERIFY(again.changedLines.isEmpty());
}

// A typed value keeps its number and is read below; a text line with an "=" stays as typed.
void TestNotebook::recalculateKeepsTextAndValues()
{
    // Typed values take part in what follows: 税*2 becomes 20, and the total is 10+2.5+20=32.5. 标题=
    // ends in an equals sign but holds no calculation, so it is neither answered nor refused.
    const QStringList lines = {u"税：=10"_s, u"=2.5"_s, u"税*2=5"_s, u"标题="_s, u"合计=3"_s};
    const notebook::Recalculation got = notebook::recalculateAll(lines, {2, false});
    QCOMPARE(got.lines,
             (QStringList{u"税：=10"_s, u"=2.5"_s, u"税*2=20"_s, u"标题="_s, u"合计=32.5"_s}));
    QCOMPARE(got.changedLines, (QList<qsizetype>{2, 4}));
    QCOMPARE(got.failed, 0);
}

// Enter wrote `fromText` on line `from`, which gave the lines below `oldResult` under the name
// `oldName` when they were last worked out: the lines below that read what changed follow, as
// "number: new text", and nothing else changes.
void TestNotebook::flowBelow_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("fromText");
    QTest::addColumn<QString>("oldResult"); // empty: none known
    QTest::addColumn<QString>("oldName");
    QTest::addColumn<QStringList>("changed");
    QTest::addColumn<int>("failed");

    // The first line already has the new amount 3500 but still shows 3000. Rows using this list
    // give the line's new text separately in fromText.
    const QStringList rent = {u"房租：3500=3000"_s, u"水电：200=200"_s,   u"全年：房租*12=36000"_s,
                              u"ans/4=9000"_s,      u"房租：4000=4000"_s, u"房租*2=8000"_s};
    // 3500*12 gives 42000, and ans/4 then gives 10500. 水电 reads nothing that changed, and 房租*2
    // takes its value from the later 房租：4000, so both stay out of the list.
    QTest::newRow("a name, then ans; a name defined again hides it")
        << rent << 0 << u"房租：3500=3500"_s << u"3000"_s << u"房租"_s
        << QStringList{u"2: 全年：房租*12=42000"_s, u"3: ans/4=10500"_s} << 0;
    QTest::newRow("an unchanged result: nothing follows")
        << rent << 0 << u"房租：3000=3000"_s << u"3000"_s << u"房租"_s << QStringList{} << 0;
    // The total falls from 1+5=6 to 1+2=3 and ans+1 follows to 4. The last total keeps its 9,
    // although its own block is empty, because a line that does not read the change is not worked
    // out again.
    QTest::newRow("a total of its block, and ans after it; not the next block's")
        << QStringList{u"1=1"_s, u"2=2"_s, u"小计=6"_s, u"ans+1=7"_s, u""_s, u"合计=9"_s} << 1
        << u"2=2"_s << u"5"_s << QString() << QStringList{u"2: 小计=3"_s, u"3: ans+1=4"_s} << 0;
    QTest::newRow("names in a chain, any letter case")
        << QStringList{u"A：2=1"_s, u"b：a*2=2"_s, u"c：B+1=3"_s} << 0 << u"A：2=2"_s << u"1"_s
        << u"A"_s << QStringList{u"1: b：a*2=4"_s, u"2: c：B+1=5"_s} << 0;
    QTest::newRow("a line that only spells the name does not follow")
        << QStringList{u"a：2=1"_s, u"banana：3=3"_s, u"banana+a=4"_s} << 0 << u"a：2=2"_s << u"1"_s
        << u"a"_s << QStringList{u"2: banana+a=5"_s} << 0;
    // 7=7 has a result of its own that does not depend on the 6, so ans*2 reads 7 both before and
    // after, and the change stops there.
    QTest::newRow("a line no one reads: nothing below follows")
        << QStringList{u"6=5"_s, u"7=7"_s, u"ans*2=14"_s} << 0 << u"6=6"_s << u"5"_s << QString()
        << QStringList{} << 0;
    // 10/0 is refused and the line drops its result, which leaves y without a value, so y+1 is
    // refused in turn. Both count towards failed.
    QTest::newRow("a reader that no longer evaluates loses its result")
        << QStringList{u"x：5=5"_s, u"y：10/x=2"_s, u"y+1=3"_s} << 0 << u"x：0=0"_s << u"5"_s
        << u"x"_s << QStringList{u"1: y：10/x"_s, u"2: y+1"_s} << 2;
    // No old result is known here, and a missing one must count as different from the 12 now on
    // the line; otherwise 税*2 would keep its 20.
    QTest::newRow("a typed value changed")
        << QStringList{u"税：=12"_s, u"税*2=20"_s} << 0 << u"税：=12"_s << QString() << u"税"_s
        << QStringList{u"1: 税*2=24"_s} << 0;

    // The result stays; what the label names changes.
    QTest::newRow("a label renamed: the old name is read nowhere, the new one where it was asked")
        << QStringList{u"租金：3000=3000"_s, u"全年：房租*12=36000"_s, u"ans+1=36001"_s,
                       u"月付：租金/2="_s}
        << 0 << u"租金：3000=3000"_s << u"3000"_s << u"房租"_s
        << QStringList{u"1: 全年：房租*12"_s, u"2: ans+1=3001"_s, u"3: 月付：租金/2=1500"_s} << 1;
    QTest::newRow("a label taken away: its readers, and theirs, lose their results")
        << QStringList{u"3000=3000"_s, u"全年：房租*12=36000"_s, u"全年+1=36001"_s} << 0
        << u"3000=3000"_s << u"3000"_s << u"房租"_s
        << QStringList{u"1: 全年：房租*12"_s, u"2: 全年+1"_s} << 2;
    QTest::newRow("a label added: a line that asked for the name gets its value")
        << QStringList{u"租金：3000=3000"_s, u"7*2=14"_s, u"全年：租金*12="_s} << 0
        << u"租金：3000=3000"_s << u"3000"_s << QString()
        << QStringList{u"2: 全年：租金*12=36000"_s} << 0;
    // With the lower label gone, the search for 房租 reaches the one above: 2000*12=24000. The new
    // name answers the line that asked for it, 3000*2=6000.
    QTest::newRow("a label renamed under one above of the same name: that one is read")
        << QStringList{u"房租：2000=2000"_s, u"租金：3000=3000"_s, u"全年：房租*12=36000"_s,
                       u"租金*2="_s}
        << 1 << u"租金：3000=3000"_s << u"3000"_s << u"房租"_s
        << QStringList{u"2: 全年：房租*12=24000"_s, u"3: 租金*2=6000"_s} << 0;
    // 房租：4000 stands between the renamed line and the reader, so the reader's value never came
    // from the renamed line and must not be touched.
    QTest::newRow("a label renamed above one of the old name: the lines below that one stay")
        << QStringList{u"租金：3000=3000"_s, u"房租：4000=4000"_s, u"房租*2=8000"_s} << 0
        << u"租金：3000=3000"_s << u"3000"_s << u"房租"_s << QStringList{} << 0;
    // The old name and the new one are followed in the same pass: a is no longer defined, so a*2
    // loses its result, while b*2 takes the new amount and becomes 8.
    QTest::newRow("a label renamed and its amount changed: both names follow")
        << QStringList{u"b：4=3"_s, u"a*2=6"_s, u"b*2="_s} << 0 << u"b：4=4"_s << u"3"_s << u"a"_s
        << QStringList{u"1: a*2"_s, u"2: b*2=8"_s} << 1;
    QTest::newRow("a label's letter case changed: the same name, nothing follows")
        << QStringList{u"RENT：5=5"_s, u"rent*2=10"_s} << 0 << u"RENT：5=5"_s << u"5"_s << u"Rent"_s
        << QStringList{} << 0;
}

void TestNotebook::flowBelow()
{
    QFETCH(QStringList, lines);
    QFETCH(int, from);
    QFETCH(QString, fromText);
    QFETCH(QString, oldResult);
    QFETCH(QString, oldName);

    const notebook::ShapeAt shapes = [&lines](qsizetype index) {
        return notebook::shapeOf(lines.at(index));
    };
    // An empty oldResult column becomes no value at all rather than an empty text. The old name is
    // needed as well, because after a rename the new line no longer shows which readers lost their
    // source.
    const notebook::Settled before{
        oldResult.isEmpty() ? std::nullopt : std::optional<QString>(oldResult), oldName};
    const notebook::Flow flow = notebook::flowBelow(linesOf(lines), shapes, lines.size(), from,
                                                    fromText, before, {2, false});
    QStringList changed;
    // Here lines is parallel to changedLines: entry i is the new text of line changedLines[i]. In
    // a Recalculation, lines holds the whole notebook instead.
    for (qsizetype i = 0; i < flow.changedLines.size(); ++i)
        changed.append(QString::number(flow.changedLines[i]) + u": "_s + flow.lines[i]);
    QTEST(changed, "changed");
    QTEST(flow.failed, "failed");
}

void TestNotebook::lastFilledBlock_data()
{
    // The expected number is the index of the nearest line, going up from the end, that is neither
    // empty nor a total; -1 means there is none.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("filled");

    QTest::newRow("a line with a result") << QStringList{u"1=1"_s, u"2=2"_s} << 1;
    QTest::newRow("after a total") << QStringList{u"1=1"_s, u"2=2"_s, u"合计=3"_s} << 1;
    QTest::newRow("after a total and empty lines")
        << QStringList{u"1=1"_s, u"小计=1"_s, u""_s, u"合计=1"_s, u""_s} << 0;
    QTest::newRow("nothing but totals") << QStringList{u"合计=0"_s, u""_s} << -1;
    QTest::newRow("no lines") << QStringList{} << -1;
}

void TestNotebook::lastFilledBlock()
{
    QFETCH(QStringList, lines);
    // With no lines the start index is -1, which has to be accepted without a lookup. The cast
    // matches the int column, since QTEST compares values of one type.
    QTEST(int(notebook::lastFilledBlock(linesOf(lines), lines.size() - 1)), "filled");
}

// A syntax error's column counts from the start of the line, label included, where the
// evaluator read the line's own text; where grouping commas were taken out there is none (0).
// 合计, 平均 and 计数 over one block, each written out by hand.
void TestNotebook::blockSummaries_data()
{
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<int>("places");
    QTest::addColumn<QStringList>("expected");

    const QStringList meals = {u"午饭：25=25"_s, u"晚饭：30.5="_s, u"备注：见发票"_s,
                               u"打车：18=18"_s};
    const QStringList mealsDone = {u"午饭：25=25"_s, u"晚饭：30.5=30.5"_s, u"备注：见发票"_s,
                                   u"打车：18=18"_s};
    // The mean is (25+30.5+18)/3=24.5. The note between the meals has no result, so it neither
    // adds to the sum nor counts in the divisor.
    QTest::newRow("平均") << meals + QStringList{u"平均="_s} << 2
                          << mealsDone + QStringList{u"平均=24.5"_s};
    QTest::newRow("avg") << meals + QStringList{u"avg="_s} << 2
                         << mealsDone + QStringList{u"avg=24.5"_s};
    QTest::newRow("计数") << meals + QStringList{u"计数="_s} << 2
                          << mealsDone + QStringList{u"计数=3"_s};
    QTest::newRow("COUNT") << meals + QStringList{u"COUNT="_s} << 2
                           << mealsDone + QStringList{u"COUNT=3"_s};
    // 0.15 exactly, so half rounds away from zero; a binary double holds 0.1499… instead.
    QTest::newRow("mean is exact") << QStringList{u"0.1="_s, u"0.2="_s, u"Average="_s} << 1
                                   << QStringList{u"0.1=0.1"_s, u"0.2=0.2"_s, u"Average=0.2"_s};
    // The subtotal covers just the 2 below the empty line. The subtotal also closes its block, so
    // the mean is (4+6)/2=5 and does not take in the 2 or the subtotal itself.
    QTest::newRow("a block ends at an empty line and at a total")
        << QStringList{u"1="_s, u""_s, u"2="_s, u"小计="_s, u"4="_s, u"6="_s, u"平均="_s} << 2
        << QStringList{u"1=1"_s, u""_s, u"2=2"_s, u"小计=2"_s, u"4=4"_s, u"6=6"_s, u"平均=5"_s};
    QTest::newRow("a labelled summary names its result")
        << QStringList{u"3="_s, u"5="_s, u"均价：平均="_s, u"均价*10="_s} << 2
        << QStringList{u"3=3"_s, u"5=5"_s, u"均价：平均=4"_s, u"均价*10=40"_s};
    // A count of nothing is a valid 0, but a mean would divide by zero, so that line is refused
    // and loses its old 1.
    QTest::newRow("an empty block counts 0 and has no mean")
        << QStringList{u""_s, u"计数="_s, u""_s, u"平均=1"_s} << 2
        << QStringList{u""_s, u"计数=0"_s, u""_s, u"平均"_s};
}

// A labelled line that ends in round(…, 2) keeps its cents at one place, grouped; a line using
// its value is shown with the place chosen.
void TestNotebook::explicitRounding()
{
    // round() gives 12345.68, which is shown with both decimals although one place is chosen. The
    // second line doubles it to 24691.36 and, having no rounding of its own, shows 24,691.4.
    const QStringList lines = {u"月供：round(12345.675,2)="_s, u"月供*2="_s};
    const notebook::Recalculation got = notebook::recalculateAll(lines, {1, true});
    QCOMPARE(got.lines,
             (QStringList{u"月供：round(12345.675,2)=12,345.68"_s, u"月供*2=24,691.4"_s}));
}

void TestNotebook::blockSummaries()
{
    QFETCH(QStringList, lines);
    QFETCH(int, places);
    QFETCH(QStringList, expected);

    const notebook::Recalculation got = notebook::recalculateAll(lines, {places, false});
    QCOMPARE(got.lines, expected);
    // A refusal is acceptable here just for a summary over an empty block. Rows without refusals
    // skip the loop.
    for (const notebook::LineEvaluation &refusal : got.refusals)
        QCOMPARE(refusal.outcome.refusal, Refusal::empty);
}

void TestNotebook::refusalColumn_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("column");

    // Columns count from 1 and point at the character that cannot be read: in 2+*3 that is the
    // asterisk, the third one. The label and its colon add three in the next row, giving 6.
    QTest::newRow("no label") << u"2+*3"_s << 3;
    QTest::newRow("after a label") << u"午饭：2+*3"_s << 6;
    QTest::newRow("blanks kept") << u"a: 2+*3=5"_s << 6;
    QTest::newRow("grouping taken out") << u"1,000+*3"_s << 0;
    // The comma itself is the error, because two digits after it do not make a group. Its place is
    // known in the line as typed, so a column is given even after a valid group, as in 1,000+1,23
    // where the second comma is the eighth character.
    QTest::newRow("a comma that groups nothing") << u"1,23+1"_s << 2;
    QTest::newRow("a decimal comma after a label") << u"午饭：0,5"_s << 5;
    QTest::newRow("the second comma") << u"1,000+1,23"_s << 8;
}

void TestNotebook::refusalColumn()
{
    QFETCH(QString, line);
    QFETCH(int, column);

    // The index -1 says that no line stands above, so the accessor over an empty list must not be
    // called.
    const notebook::LineEvaluation got = notebook::evaluateLine(
        line, notebook::Above{linesOf({}), -1, std::nullopt, std::nullopt}, {2, false});
    QCOMPARE(got.outcome.refusal, Refusal::syntax);
    QCOMPARE(got.outcome.column, column);
}

// Enter reads upward while the recalculation keeps running names: on the recalculated month,
// Enter on any line gives that line as it stands, and refuses the two lines that lost theirs.
void TestNotebook::enterAgreesWithRecalculation()
{
    const notebook::LineAt lines = linesOf(monthRecalculated);
    for (qsizetype i = 0; i < monthRecalculated.size(); ++i) {
        const notebook::EnterEdit edit =
            notebook::enter(lines, monthRecalculated.size(), i, {2, true});
        const QString &line = monthRecalculated[i];
        if (line.isEmpty()) {
            QCOMPARE(edit.action, Action::lineBreak);
        } else if (i == 16 || i == 17) {
            // These lines no longer have an equals sign, but they still contain a digit and so
            // count as calculations. Enter has to refuse them for the same reason the
            // recalculation did.
            QCOMPARE(edit.action, Action::refused);
            QCOMPARE(edit.evaluation.outcome.refusal, Refusal::unknownName);
        } else if (notebook::holdsResult(line)) {
            // Lines without a result are left unchecked: the heading is text, and 打车：18 was not
            // entered before, so Enter would add a result and the line would differ.
            QCOMPARE(edit.line, line);
        }
    }
}

// The expression box evaluates as a line below the history box's last one, with ans its own
// last result.
void TestNotebook::expressionBoxSeesTheNotebook()
{
    // The search for names starts at the last history line, but ans is given as 10 and takes
    // precedence over the closest result there, 46,752.6.
    const notebook::Above above{linesOf(monthRecalculated), monthRecalculated.size() - 1, u"10"_s,
                                std::nullopt};
    // 房租 comes from the later definition, 3200, not from the 2600 further up. The closing equals
    // sign is not part of the expression. shown carries the grouping comma, while outcome.text is
    // the plain number.
    const notebook::LineEvaluation rent = notebook::evaluateLine(u"房租*2="_s, above, {2, true});
    QVERIFY(rent.ok());
    QCOMPARE(rent.shown, u"6,400"_s);
    QCOMPARE(rent.outcome.text, u"6400"_s);
    const notebook::LineEvaluation ans = notebook::evaluateLine(u"ans+1"_s, above, {2, true});
    QCOMPARE(ans.shown, u"11"_s);
}

void TestNotebook::csvBytes()
{
    const QStringList lines = {
        u"房租：2,500=2,500"_s,
        u"午饭：25+30=55"_s,
        u""_s,
        u"小计=2,555"_s,
        u"说明, \"发票\""_s,
        u"Taxi: 18 = 见 \"单据\""_s,
        u"1/3=0.33"_s,
        u""_s,
        u""_s,
    };
    // The output starts with a UTF-8 byte-order mark. The expression keeps its comma and is
    // therefore quoted, while a result loses its grouping: 2,500 becomes 2500. Quotes inside a
    // field are doubled. Plain text goes into the expression column, and words after an equals
    // sign go into the result column. The empty line in the middle stays as a row, the two at the
    // end are dropped.
    const QByteArray expected = "\xEF\xBB\xBF"
                                "标签,算式,结果\r\n"
                                "房租,\"2,500\",2500\r\n"
                                "午饭,25+30,55\r\n"
                                ",,\r\n"
                                ",小计,2555\r\n"
                                ",\"说明, \"\"发票\"\"\",\r\n"
                                "Taxi,18,\"见 \"\"单据\"\"\"\r\n"
                                ",1/3,0.33\r\n";
    QCOMPARE(notebook::csv(lines), expected);
    QCOMPARE(notebook::csv({}), QByteArray("\xEF\xBB\xBF"
                                           "标签,算式,结果\r\n"));
}

// Runs the slots with a QCoreApplication, so no display is needed. The class is declared in this
// source file, so the moc output has to be included after it.
QTEST_GUILESS_MAIN(TestNotebook)
#include "tst_notebook.moc"
