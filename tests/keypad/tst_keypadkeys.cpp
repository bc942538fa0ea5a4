// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "expressionentry.h"
#include "keypadfixture.h"

#include "activation.h"
#include "appstate.h"
#include "mainwindow.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace controls;

namespace {

// Leaves the expression box as the user left it in the main window (text, colour, caret and
// selection), then makes the keypad the active window, as a click on it does.
// The last result as an evaluation leaves it: shown alone in red in the expression box, which
// prepareExpressionBox then gives the text and colour of the case. Before the first evaluation
// there is none.
void showLastResult(KeypadFixture &f, const QString &result)
{
    if (!result.isEmpty())
        f.mainWindow().expressionBox()->showResult(result, result, result);
}

// Gives false as soon as either window fails to become active, so callers wrap it in QVERIFY: a
// QVERIFY in here would leave only the helper and let the test run on. The keypad must be open
// already, because the last step activates its window.
bool prepareExpressionBox(KeypadFixture &f, const QString &text, const QColor &colour,
                          int selectionStart, int selectionLength)
{
    ExpressionEntry *box = f.mainWindow().expressionBox();
    setFocus(box);
    if (!activate(&f.mainWindow()))
        return false;
    // Any other text or colour than the result shown alone is the text of an edit.
    if (text != box->lastResult() || colour != red)
        setText(box, QString());
    // Text comes before selection, since setting the text of a line edit moves the caret to its
    // end and drops the selection. A selectionLength of 0 selects nothing and just puts the caret
    // at selectionStart.
    setText(box, text);
    setTextColour(box, colour);
    box->setSelection(selectionStart, selectionLength);
    return activate(f.keypadWindow());
}

} // namespace

// Each test, and each data row of one, starts a program of its own through KeypadFixture, so no
// pending power, setting or text carries over from one to the next. Qt Test finds the private
// slots by name: initTestCase runs first, and a slot ending in _data fills the table for the slot
// it is named after.
class TestKeypadKeys : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void typingKeys_data();
    void typingKeys();
    void typingIsOneUndoStep();
    void backspaceKey_data();
    void backspaceKey();
    void clearKeyKeepsPendingPower();
    void longResultShowsWhole();
    void resultUpKey_data();
    void resultUpKey();
    void equalsKey_data();
    void equalsKey();
    void functionKeys_data();
    void functionKeys();
    void smallResultFeedsTheNextKey();
    void powerWithEnter();
    void powerKeyAndFunctionKeysWhilePending();
};

void TestKeypadKeys::initTestCase()
{
    // Runs once, before any fixture builds its windows, so that all of them are created with the
    // same look.
    setUpApplicationLook();
}

// A box counts as showing a result only when its text equals the last result and its colour is
// red. The rows cover that state, then break one half of it at a time, then leave it altogether.
void TestKeypadKeys::typingKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("lastResult");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<bool>("routed"); // "↓" ticked
    QTest::addColumn<QString>("keypadText");
    QTest::addColumn<QStringList>("keys");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QColor>("expectedColour");
    QTest::addColumn<QString>("expectedKeypadText");

    // An entry key replaces the shown result: 7 gives way to 5, and the box turns blue as the text
    // of an edit.
    QTest::newRow("entry key on a shown result")
        << u"7"_s << red << u"7"_s << 1 << 0 << false << QString() << QStringList{u"按键5"_s}
        << u"5"_s << blue << QString();
    // An operator carries on from the result instead of replacing it, so 7 becomes 7+.
    QTest::newRow("operator key on a shown result")
        << u"7"_s << red << u"7"_s << 1 << 0 << false << QString() << QStringList{u"加法键"_s}
        << u"7+"_s << blue << QString();
    QTest::newRow("point on a shown result")
        << u"7"_s << red << u"7"_s << 1 << 0 << false << QString() << QStringList{u"按键小数点"_s}
        << u"."_s << blue << QString();
    // Only the first key meets a shown result. The opening parenthesis replaces 7, and the closing
    // one is then typed after it as in any edited text.
    QTest::newRow("parentheses on a shown result")
        << u"7"_s << red << u"7"_s << 1 << 0 << false << QString()
        << QStringList{u"正括号键"_s, u"反括号键"_s} << u"()"_s << blue << QString();
    QTest::newRow("entry key at the caret")
        << u"12"_s << blue << u"7"_s << 1 << 0 << false << QString() << QStringList{u"按键5"_s}
        << u"152"_s << blue << QString();
    // The selection starts at 1 and is 2 long, so it covers the 23 of 1234; 9 takes its place and
    // leaves 194.
    QTest::newRow("entry key over a selection")
        << u"1234"_s << blue << u"7"_s << 1 << 2 << false << QString() << QStringList{u"按键9"_s}
        << u"194"_s << blue << QString();
    // The text matches the last result but the colour does not, so 5 is typed at caret position 1
    // and gives 75 instead of replacing the 7.
    QTest::newRow("blue text equal to the last result")
        << u"7"_s << blue << u"7"_s << 1 << 0 << false << QString() << QStringList{u"按键5"_s}
        << u"75"_s << blue << QString();
    // The other half: red, but 8 is not the last result 7. The key types at the caret and the red
    // stays.
    QTest::newRow("red text other than the last result")
        << u"8"_s << red << u"7"_s << 1 << 0 << false << QString() << QStringList{u"按键5"_s}
        << u"85"_s << red << QString();
    QTest::newRow("entry key in the black start-up box")
        << QString() << black << QString() << 0 << 0 << false << QString()
        << QStringList{u"按键1"_s} << u"1"_s << black << QString();
    // In the row above, a digit alone leaves the box black, so the change to blue comes only once
    // the operator key has been clicked.
    QTest::newRow("entry and operator keys in the black box")
        << QString() << black << QString() << 0 << 0 << false << QString()
        << QStringList{u"按键1"_s, u"加法键"_s, u"按键2"_s} << u"1+2"_s << blue << QString();
    // The key is captioned × but types the * that expressions are written with.
    QTest::newRow("times types an asterisk")
        << u"6"_s << blue << QString() << 1 << 0 << false << QString()
        << QStringList{u"乘法键"_s, u"按键7"_s} << u"6*7"_s << blue << QString();
    // With "↓" ticked, the red 7 is left alone and the keypad box collects the keys after its 9.
    // Nothing is replaced there, and both operators are typed as they are: 9, 1, *, 2, / make
    // 91*2/.
    QTest::newRow("routed into the keypad box")
        << u"7"_s << red << u"7"_s << 1 << 0 << true << u"9"_s
        << QStringList{u"按键1"_s, u"乘法键"_s, u"按键2"_s, u"除法键"_s} << u"7"_s << red
        << u"91*2/"_s;
}

void TestKeypadKeys::typingKeys()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, lastResult);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(bool, routed);
    QFETCH(QString, keypadText);
    QFETCH(QStringList, keys);
    QFETCH(QString, expectedText);
    QFETCH(QColor, expectedColour);
    QFETCH(QString, expectedKeypadText);

    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    // Has to come before prepareExpressionBox, which compares the case's text with lastResult();
    // done afterwards, it would also overwrite the text and colour of the case.
    showLastResult(f, lastResult);
    setChecked(window->routingBox(), routed);
    setText(window->keypadBox(), keypadText);
    window->keypadBox()->setCursorPosition(0); // routed keys append wherever the caret is
    QVERIFY(prepareExpressionBox(f, text, colour, selectionStart, selectionLength));

    f.clickAll(keys);
    QLineEdit *box = f.mainWindow().expressionBox();
    QCOMPARE(getText(box), expectedText);
    QCOMPARE(getTextColour(box), expectedColour);
    // Checked for the unrouted rows too, where it stays empty: a key types into one of the two
    // boxes, never both.
    QCOMPARE(getText(window->keypadBox()), expectedKeypadText);
    // The keys move no focus: the keypad stays active with its box focused.
    QVERIFY(window->isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), window->keypadBox());
}

void TestKeypadKeys::typingIsOneUndoStep()
{
    KeypadFixture f;
    f.openKeypad();
    // Caret position 2 is the end of 12, so the three keys append.
    QVERIFY(prepareExpressionBox(f, u"12"_s, blue, 2, 0));
    f.clickAll({u"加法键"_s, u"按键3"_s, u"按键4"_s});
    QLineEdit *box = f.mainWindow().expressionBox();
    QCOMPARE(getText(box), u"12+34"_s);
    // A single undo takes back all three clicks. Were each key a step of its own, 12+3 would be
    // left here.
    box->undo();
    QCOMPARE(getText(box), u"12"_s);
}

void TestKeypadKeys::backspaceKey_data()
{
    QTest::addColumn<bool>("routed");

    QTest::newRow("unticked") << false;
    QTest::newRow("ticked: still the expression box") << true;
}

// The box starts as a shown result, 12 in red with the caret at its end. The key edits that result
// rather than clearing it: 2 goes, 1 stays, and the colour turns blue. The keypad box keeps its 34
// in both rows, so the routing box has no say over this key.
void TestKeypadKeys::backspaceKey()
{
    QFETCH(bool, routed);

    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    setChecked(window->routingBox(), routed);
    setText(window->keypadBox(), u"34"_s);
    showLastResult(f, u"12"_s);
    QVERIFY(prepareExpressionBox(f, u"12"_s, red, 2, 0));

    f.click(u"消除键"_s);
    QLineEdit *box = f.mainWindow().expressionBox();
    QCOMPARE(getText(box), u"1"_s);
    QCOMPARE(getTextColour(box), blue);
    QCOMPARE(getText(window->keypadBox()), u"34"_s);
    // Unlike the typing keys, this one hands the user back to the main window. Activation may
    // arrive with a later event, hence the waiting form; the focus check must follow it, because
    // focusWidget() reports the focus of the active window.
    QTRY_VERIFY(f.mainWindow().isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), box);
}

// A result wider than the narrow box at its designed size is shown whole, from its first digit:
// the caret after the last digit (the middle of its rectangle) stands no further left than the
// text's own width.
void TestKeypadKeys::longResultShowsWhole()
{
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    QLineEdit *box = window->keypadBox();
    f.settings().setDecimalPlacesIndex(8); // 9 places
    setText(box, u"89.9999999"_s);
    f.click(u"tan键"_s);
    QCOMPARE(getText(box), u"572957795.130823208"_s);
    window->grab(); // lays the text out as it is painted
    const QRect caret = box->inputMethodQuery(Qt::ImCursorRectangle).toRect();
    // Measured with the font the box has now, so the check holds at whatever size the result is
    // drawn. If the box were scrolled, the text would start left of the edge and the caret would
    // stand at less than the full text width.
    QVERIFY2(caret.center().x() >= QFontMetrics(box->font()).horizontalAdvance(getText(box)),
             "the start of the result is scrolled out of the box");
    // The other end: the caret behind the last digit must lie inside the box too, or the result
    // would be cut off at the right.
    QVERIFY(caret.right() < box->width());
    f.click(u"清除键"_s);
    QCOMPARE(box->font().pixelSize(), 14); // as designed, for the next number
}

// Sets up a power with base 2 whose exponent 5 is half entered. The clear key drops only the
// exponent, so the user can type another; the base, the routing tick and the expression stay.
void TestKeypadKeys::clearKeyKeepsPendingPower()
{
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    setText(window->keypadBox(), u"2"_s);
    // Takes the base from the keypad box, so the 2 has to be there before the click. The key
    // empties the box, which is why the 5 is set only afterwards.
    f.click(u"次方键"_s);
    setText(window->keypadBox(), u"5"_s);
    setChecked(window->routingBox(), true);
    setText(f.mainWindow().expressionBox(), u"9"_s);

    f.click(u"清除键"_s);
    QCOMPARE(getText(window->keypadBox()), QString());
    QVERIFY(f.keypad().status().powerPending);
    QVERIFY(getChecked(window->routingBox()));
    QCOMPARE(getText(f.mainWindow().expressionBox()), u"9"_s);
    QCOMPARE(QApplication::focusWidget(), window->keypadBox());
}

void TestKeypadKeys::resultUpKey_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<QString>("expectedText");
    QTest::addColumn<QColor>("expectedColour");
    QTest::addColumn<QString>("afterKey1"); // the next entry key types at the caret

    // The caret was put at the start, yet 12.5 lands behind 3+: this key appends to the text and
    // ignores the caret.
    QTest::newRow("onto an expression") << u"3+"_s << blue << u"3+12.5"_s << blue << u"3+12.51"_s;
    // The shown 7 is not replaced, as an entry key would do, but extended to 712.5, still in red.
    // Since that text is no longer the last result 7, the next entry key adds to it and gives
    // 712.51 rather than starting afresh.
    QTest::newRow("onto a shown result") << u"7"_s << red << u"712.5"_s << red << u"712.51"_s;
}

void TestKeypadKeys::resultUpKey()
{
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    QFETCH(QString, expectedText);
    QFETCH(QColor, expectedColour);
    QFETCH(QString, afterKey1);

    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    showLastResult(f, u"7"_s);
    setChecked(window->routingBox(), true);
    setText(window->keypadBox(), u"12.5"_s);
    QVERIFY(prepareExpressionBox(f, text, colour, 0, 0)); // caret at the start

    f.click(u"上结果键"_s);
    QLineEdit *box = f.mainWindow().expressionBox();
    QCOMPARE(getText(box), expectedText);
    QCOMPARE(getTextColour(box), expectedColour);
    // The key unticks "↓", which the test had ticked. The click on key 1 below depends on it: with
    // the tick still set, the 1 would go to the keypad box.
    QVERIFY(!getChecked(window->routingBox()));
    QCOMPARE(getText(window->keypadBox()), u"12.5"_s);
    QTRY_VERIFY(f.mainWindow().isActiveWindow());
    QCOMPARE(QApplication::focusWidget(), box);

    // Shows where the caret was left: behind the appended number, not at the start where the test
    // had put it.
    f.click(u"按键1"_s);
    QCOMPARE(getText(box), afterKey1);
}

// The rows fix the order in which the key decides. An empty expression box ends it at once, even
// with a power pending; otherwise a pending power is finished; only when there is none is the
// expression evaluated.
void TestKeypadKeys::equalsKey_data()
{
    QTest::addColumn<QString>("expression");
    QTest::addColumn<bool>("pending");
    QTest::addColumn<bool>("routed");
    QTest::addColumn<QString>("expectedExpression");
    QTest::addColumn<QString>("expectedKeypadText");
    QTest::addColumn<bool>("expectedPending");

    // The keypad box holds 3 throughout; a pending power has the base 2.
    QTest::newRow("empty box, power pending")
        << QString() << true << false << QString() << u"3"_s << true;
    QTest::newRow("empty box, nothing pending")
        << QString() << false << false << QString() << u"3"_s << false;
    // Finishes 2^3, so the keypad box shows 8 and 6*7 is left unevaluated. A second click would be
    // needed to evaluate it.
    QTest::newRow("power pending") << u"6*7"_s << true << false << u"6*7"_s << u"8"_s << false;
    QTest::newRow("evaluates") << u"6*7"_s << false << false << u"42"_s << u"3"_s << false;
    QTest::newRow("evaluates, ticked") << u"6*7"_s << false << true << u"42"_s << u"3"_s << false;
}

void TestKeypadKeys::equalsKey()
{
    QFETCH(QString, expression);
    QFETCH(bool, pending);
    QFETCH(bool, routed);
    QFETCH(QString, expectedExpression);
    QFETCH(QString, expectedKeypadText);
    QFETCH(bool, expectedPending);

    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    if (pending) {
        // The power is made pending through the key itself, which empties the box. The exponent 3
        // is therefore set after this block, and in the rows without a power it is just a number
        // that must survive.
        setText(window->keypadBox(), u"2"_s);
        f.click(u"次方键"_s);
    }
    setText(window->keypadBox(), u"3"_s);
    setChecked(window->routingBox(), routed);
    setText(f.mainWindow().expressionBox(), expression);

    f.click(u"等号键"_s);
    QCOMPARE(getText(f.mainWindow().expressionBox()), expectedExpression);
    QCOMPARE(getText(window->keypadBox()), expectedKeypadText);
    QCOMPARE(f.keypad().status().powerPending, expectedPending);
    // Picks out the two rows that evaluate. Only there does the expression box show a result in
    // red and the history gain its line, closed by a carriage return and line feed.
    if (expectedExpression == u"42"_s) {
        QCOMPARE(getTextColour(f.mainWindow().expressionBox()), red);
        QCOMPARE(f.mainWindow().expressionBox()->lastResult(), u"42"_s);
        QCOMPARE(getText(f.mainWindow().historyBox()), u"6*7=42\r\n"_s);
    }
}

// Angles are in degrees. A text the key cannot read as a number is refused, which means the box
// keeps it unchanged; a number without a defined value is replaced by an error text.
void TestKeypadKeys::functionKeys_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("key");
    QTest::addColumn<int>("places");
    QTest::addColumn<QString>("expectedText");

    QTest::newRow("sin 30") << u"30"_s << u"sin键"_s << 2 << u"0.5"_s;
    QTest::newRow("1/x of -4") << u"-4"_s << u"倒数键"_s << 2 << u"-0.25"_s;
    // 1.5 cubed is 3.375, which two places round to 3.38.
    QTest::newRow("cube") << u"1.5"_s << u"立方键"_s << 2 << u"3.38"_s;
    QTest::newRow("tan of 90") << u"90"_s << u"tan键"_s << 2 << u"错误！除数为0"_s;
    // The error text is not a number either, so the next key leaves it standing instead of
    // computing from it.
    QTest::newRow("a key on the error text")
        << u"错误！除数为0"_s << u"乘方键"_s << 2 << u"错误！除数为0"_s;
    QTest::newRow("refused: plus sign") << u"1+2"_s << u"cos键"_s << 2 << u"1+2"_s;
    QTest::newRow("refused: empty") << QString() << u"开方键"_s << 2 << QString();
    // Computed by the engine from the exact number: undefined wherever the value is, whatever
    // the text (once 7424468477.98, -22273405433.95 and a division by a zero double).
    QTest::newRow("square root of -4: the boxes' words")
        << u"-4"_s << u"开方键"_s << 2 << u"超出定义域"_s;
    QTest::newRow("cot of 0.0") << u"0.0"_s << u"cot键"_s << 2 << u"错误！除数为0"_s;
    QTest::newRow("tan of 270") << u"270"_s << u"tan键"_s << 2 << u"错误！除数为0"_s;
    QTest::newRow("tan of -90") << u"-90"_s << u"tan键"_s << 2 << u"错误！除数为0"_s;
    QTest::newRow("cot of 180") << u"180"_s << u"cot键"_s << 2 << u"错误！除数为0"_s;
    // The neighbour of the undefined 90: the value is huge but defined, about 572957.795, and one
    // place rounds it to 572957.8.
    QTest::newRow("tan of 89.9999 at 1 place") << u"89.9999"_s << u"tan键"_s << 1 << u"572957.8"_s;
    // A result shown grouped by thousands, pasted in
    QTest::newRow("square of a grouped result")
        << u"2,469,134"_s << u"乘方键"_s << 2 << u"6096622709956"_s;
    // Three places are needed here, because 1/1000 would round to zero with two.
    QTest::newRow("1/x of a grouped amount after ￥")
        << u"￥1,000"_s << u"倒数键"_s << 3 << u"0.001"_s;
    // A comma is accepted only where it splits off a group of three digits; here two follow it, so
    // the text is refused.
    QTest::newRow("refused: a comma grouping nothing")
        << u"1,23"_s << u"乘方键"_s << 2 << u"1,23"_s;
}

void TestKeypadKeys::functionKeys()
{
    QFETCH(QString, text);
    QFETCH(QString, key);
    QFETCH(int, places);
    QFETCH(QString, expectedText);

    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    // The setting is an index that starts at one place, so 2 places are index 1.
    f.settings().setDecimalPlacesIndex(places - 1);
    setChecked(window->routingBox(), true); // no effect on these keys
    setText(window->keypadBox(), text);
    // A bystander: the function keys work on the keypad box alone, and this 5 must still be there
    // afterwards.
    setText(f.mainWindow().expressionBox(), u"5"_s);

    f.click(key);
    QCOMPARE(getText(window->keypadBox()), expectedText);
    QCOMPARE(getText(f.mainWindow().expressionBox()), u"5"_s);
    QVERIFY(!f.keypad().status().powerPending);
}

void TestKeypadKeys::smallResultFeedsTheNextKey()
{
    // Written without an exponent, a small result is a number the keys accept again.
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    f.settings().setDecimalPlacesIndex(8); // 9 places
    setText(window->keypadBox(), u"50000000"_s);
    // 1/50000000 is 2e-8. Written like that, the "e" would make the text unreadable to the next
    // key.
    f.click(u"倒数键"_s);
    QCOMPARE(getText(window->keypadBox()), u"0.00000002"_s);
    // The root of 0.00000002 is 0.00014142135..., cut to nine places by rounding: 0.000141421.
    f.click(u"开方键"_s);
    QCOMPARE(getText(window->keypadBox()), u"0.000141421"_s);
}

void TestKeypadKeys::powerWithEnter()
{
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    QLineEdit *box = window->keypadBox();
    // Counts the Enter presses the box handles itself. One that the keypad takes to finish a power
    // never reaches it, so the count tells the two apart.
    QSignalSpy entersThrough(box, &QLineEdit::returnPressed);
    f.settings().setDecimalPlacesIndex(1); // 2 places
    setText(box, u"2"_s);

    f.click(u"次方键"_s);
    QCOMPARE(getText(box), QString());
    QVERIFY(f.keypad().status().powerPending);
    QCOMPARE(f.keypad().status().powerBase, 2.0);

    // Enter in the empty box goes through and the power stays pending.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(entersThrough.count(), 1);
    QVERIFY(f.keypad().status().powerPending);

    // Text an input method commits is typed like any key but Enter: the power stays pending.
    QInputMethodEvent commit;
    commit.setCommitString(u"1"_s);
    QCoreApplication::sendEvent(box, &commit);
    QCOMPARE(getText(box), u"1"_s);
    QVERIFY(f.keypad().status().powerPending);
    QTest::keyClicks(box, u"0"_s);
    // Enter on the number pad, even with Shift held, finishes the power just as Return does. The
    // box holds 10 by now, the committed 1 and the typed 0, so 2^10 gives 1024.
    QTest::keyClick(box, Qt::Key_Enter, Qt::KeypadModifier | Qt::ShiftModifier);
    QCOMPARE(getText(box), u"1024"_s);
    QCOMPARE(entersThrough.count(), 1); // swallowed
    QVERIFY(!f.keypad().status().powerPending);
    QCOMPARE(f.keypad().status().powerExponent, 10.0);

    // With no power pending any more, Return passes through to the box again and the result stays
    // as it is.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(entersThrough.count(), 2);
    QCOMPARE(getText(box), u"1024"_s);
}

void TestKeypadKeys::powerKeyAndFunctionKeysWhilePending()
{
    KeypadFixture f;
    KeypadWindow *window = f.openKeypad();
    QLineEdit *box = window->keypadBox();
    f.settings().setDecimalPlacesIndex(1); // 2 places

    setText(box, u"3^"_s); // the power key takes a text with "^": its number is 3
    f.click(u"次方键"_s);
    setText(box, u"2"_s);
    f.click(u"次方键"_s); // replaces the base
    QCOMPARE(f.keypad().status().powerBase, 2.0);

    // A function key works on the exponent being entered: sin 30 puts 0.5 in the box, while the
    // base 2 goes on waiting.
    setText(box, u"30"_s);
    f.click(u"sin键"_s);
    QCOMPARE(getText(box), u"0.5"_s);
    QVERIFY(f.keypad().status().powerPending);

    // Computes 2^0.5 from the 0.5 that the sin key left. The two places set above apply to the
    // function keys, not to this result.
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(getText(box), u"1.4142135623730951"_s); // the power is not rounded
    QVERIFY(!f.keypad().status().powerPending);
}

// Supplies main(), which creates the QApplication and runs the slots. The class is declared in a
// .cpp file, so its generated meta-object code has to be included after it, or the program would
// not link.
QTEST_MAIN(TestKeypadKeys)
#include "tst_keypadkeys.moc"
