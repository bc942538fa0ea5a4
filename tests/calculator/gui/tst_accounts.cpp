// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Lines written for accounts: labels, totals, amounts as documents write them and results
// grouped by thousands, through the line logic alone and through Enter in the running program.

#include "accountline.h"
#include "activation.h"
#include "amountcopy.h"
#include "appstate.h"
#include "controls.h"
#include "expressionentry.h"
#include "mainwindow.h"
#include "notebook.h"
#include "runningprogram.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPointer>
#include <QRegularExpression>
#include <QScopedPointer>
#include <QTest>
#include <QTextBlock>

using namespace controls;
using namespace Qt::StringLiterals;

namespace {

// The lines above the one evaluated, as the history box gives them.
notebook::Above linesAbove(const QStringList &topToBottom)
{
    // The list is copied into the function, so the returned value stays usable after the argument
    // is gone. Index 0 is the topmost line, and size() - 1 is the line right above the evaluated
    // one, or -1 when the list is empty.
    return {[topToBottom](qsizetype index) { return topToBottom[index]; }, topToBottom.size() - 1,
            std::nullopt, std::nullopt};
}

// Lines as they stand after evaluation. A total reads what follows each "=", so it gives 55 + 37 +
// 6 = 98.
const QStringList meals = {u"午饭：25+30=55"_s, u"晚饭：18.5*2=37"_s, u"交通：3+3=6"_s};

} // namespace

// The table-driven slots check text in and text out. The others start a RunningProgram each and
// drive its widgets with keys, clicks and signals, then read the boxes, the clipboard or the
// status label.
class TestAccounts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lineLogic_data();
    void lineLogic();
    // The same rows run twice, so a row added for lineLogic() must also hold when Enter is pressed
    // in the history box, or historyEnter() needs a branch for it.
    void historyEnter_data() { lineLogic_data(); }
    void historyEnter();
    void expressionBoxTotalsTheLastBlock();
    void groupedResultContinuedAndCopiedPlain();
    void copyOfAGroupedNumberIsPlain();
    void plainCopy_data();
    void plainCopy();
    void capitalsOfTheLineClicked();
    void capitalsCopiedOrExplained();
    void qtMenusInChinese();
};

void TestAccounts::lineLogic_data()
{
    QTest::addColumn<QStringList>("above"); // the lines above, top to bottom
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("places");
    QTest::addColumn<bool>("grouped");
    QTest::addColumn<QString>("result"); // as shown; empty: refused

    // QTest wants the streamed type to be exactly the column's, so the empty list is a named
    // QStringList.
    const QStringList none;
    // Labels
    QTest::newRow("label, full-width colon") << none << u"午饭：25+30"_s << 2 << false << u"55"_s;
    QTest::newRow("label, ASCII colon and blank")
        << none << u"Taxi: 12*2"_s << 2 << false << u"24"_s;
    // Digits before the colon belong to the label and stay out of the sum: 10/4 = 2.5.
    QTest::newRow("label with digits") << none << u"3月：10/4"_s << 2 << false << u"2.5"_s;
    QTest::newRow("label, nothing after") << none << u"午饭："_s << 2 << false << QString();
    QTest::newRow("label, blanks after") << none << u"午饭：  "_s << 2 << false << QString();
    QTest::newRow("colon after =: no label") << none << u"a=b: 5"_s << 2 << false << QString();
    QTest::newRow("empty label") << none << u"：5"_s << 2 << false << QString();
    QTest::newRow("second colon") << none << u"a: b: 5"_s << 2 << false << QString();
    // Enter on an evaluated line writes its result anew (the help page, 记账 6).
    QTest::newRow("labelled line already evaluated")
        << none << u"午饭：25+30=54"_s << 2 << false << u"55"_s;
    // Totals
    QTest::newRow("合计 of the meals") << meals << u"合计"_s << 2 << false << u"98"_s;
    QTest::newRow("labelled total") << meals << u"三月：合计"_s << 2 << false << u"98"_s;
    // Neither letter case nor blanks around the word keep it from being a total.
    QTest::newRow("total, letter case") << meals << u" TOTAL "_s << 2 << false << u"98"_s;
    QTest::newRow("sum") << meals << u"Sum"_s << 2 << false << u"98"_s;
    QTest::newRow("总计") << meals << u"总计"_s << 2 << false << u"98"_s;
    QTest::newRow("小计") << meals << u"小计"_s << 2 << false << u"98"_s;
    // Counting from the bottom, 4 + 5 = 9. The empty line ends the block, or the 2 above it would
    // make 11.
    QTest::newRow("total back to the empty line")
        << QStringList{u"1+1=2"_s, u""_s, u"2+3=5"_s, u"4=4"_s} << u"sum"_s << 2 << false << u"9"_s;
    // The earlier total ends the block and is not counted itself: 2 + 5 = 7, where running on past
    // it would give 9.
    QTest::newRow("total back to the last total")
        << QStringList{u"1=1"_s, u"合计=1"_s, u"5=5"_s, u"a：2=2"_s} << u"合计"_s << 2 << false
        << u"7"_s;
    // Only "2=2" has a number after "=". "x=y" has the sign but no number, and is passed over
    // without the total being refused.
    QTest::newRow("total skips lines without a result")
        << QStringList{u"shopping"_s, u"2=2"_s, u"3+"_s, u"x=y"_s} << u"合计"_s << 2 << false
        << u"2"_s;
    QTest::newRow("total of nothing") << none << u"合计"_s << 2 << false << u"0"_s;
    // The block ends at once at the empty line, so the 5 above it is not reached and the total is
    // 0.
    QTest::newRow("total under an empty line")
        << QStringList{u"5=5"_s, u""_s} << u"合计"_s << 2 << false << u"0"_s;
    // The sign is read with the result: -5 + 1.75 = -3.25.
    QTest::newRow("total of negatives")
        << QStringList{u"-5=-5"_s, u"2-0.25=1.75"_s} << u"合计"_s << 2 << false << u"-3.25"_s;
    // 0.33 + 0.33 + 0.17 = 0.83, which is 0.8 at 1 place. The lines above keep the 2 places they
    // were written with.
    QTest::newRow("total rounded like any result")
        << QStringList{u"1/3=0.33"_s, u"1/3=0.33"_s, u"1/6=0.17"_s} << u"合计"_s << 1 << false
        << u"0.8"_s;
    // Commas in the results above are read as grouping: 2,469,134 + 1, not a line without a
    // result.
    QTest::newRow("total of grouped results, grouped")
        << QStringList{u"1234567*2=2,469,134"_s, u"1=1"_s} << u"合计"_s << 2 << true
        << u"2,469,135"_s;
    // The word is a total only when it stands alone, with or without a label; as an operand it is
    // refused.
    QTest::newRow("total word inside an expression")
        << meals << u"合计+1"_s << 2 << false << QString();
    // Amounts as documents write them
    QTest::newRow("grouped amount") << none << u"1,234.5+1"_s << 2 << false << u"1235.5"_s;
    QTest::newRow("grouped millions")
        << none << u"1,234,567.89*1"_s << 2 << false << u"1234567.89"_s;
    QTest::newRow("full-width comma and digits")
        << none << u"１，２３４＋１"_s << 2 << false << u"1235"_s;
    QTest::newRow("￥ before a number") << none << u"￥1000*3"_s << 2 << false << u"3000"_s;
    QTest::newRow("¥ before a grouped number") << none << u"¥1,000-1"_s << 2 << false << u"999"_s;
    QTest::newRow("sign before ￥") << none << u"-￥5+1"_s << 2 << false << u"-4"_s;
    QTest::newRow("labelled amount") << none << u"房租：￥2,500*12"_s << 2 << false << u"30000"_s;
    // After a comma come exactly three digits, and before the first one at most three. Anything
    // else is refused, not read as 123 or as 1.23.
    QTest::newRow("group of two") << none << u"1,23"_s << 2 << false << QString();
    QTest::newRow("group of four") << none << u"1,2345"_s << 2 << false << QString();
    QTest::newRow("first group of four") << none << u"1234,567"_s << 2 << false << QString();
    QTest::newRow("decimal comma") << none << u"0,5"_s << 2 << false << QString();
    QTest::newRow("comma in the fraction") << none << u"1.5,000"_s << 2 << false << QString();
    QTest::newRow("comma between numbers") << none << u"(1,2)"_s << 2 << false << QString();
    QTest::newRow("comma alone") << none << u"1+,"_s << 2 << false << QString();
    QTest::newRow("￥ alone") << none << u"￥"_s << 2 << false << QString();
    QTest::newRow("￥ apart from its number") << none << u"￥ 5"_s << 2 << false << QString();
    // Results grouped by thousands
    QTest::newRow("grouped result") << none << u"1234567*2"_s << 2 << true << u"2,469,134"_s;
    QTest::newRow("grouped result continued")
        << none << u"2,469,134+1"_s << 2 << true << u"2,469,135"_s;
    // Grouping touches only the whole part. The value lies halfway between two results at 1 place,
    // and goes away from zero: .45 becomes .5.
    QTest::newRow("grouped negative with fraction")
        << none << u"-1234567.45*1"_s << 1 << true << u"-1,234,567.5"_s;
    QTest::newRow("three digits stay") << none << u"100+23"_s << 2 << true << u"123"_s;
    // All 31 digits are written out and grouped; 1e60*1.5 in the next row is past the point where
    // the exponent form takes over.
    QTest::newRow("2^100 grouped")
        << none << u"2^100"_s << 2 << true << u"1,267,650,600,228,229,401,496,703,205,376"_s;
    QTest::newRow("exponent form stays") << none << u"1e60*1.5"_s << 2 << true << u"1.5e+60"_s;
}

void TestAccounts::lineLogic()
{
    QFETCH(QStringList, above);
    QFETCH(QString, line);
    QFETCH(int, places);
    QFETCH(bool, grouped);
    QFETCH(QString, result);

    // ok() is asked before `shown` is used, so a refused line compares as the empty string that
    // marks refusal in the table.
    const notebook::LineEvaluation got =
        notebook::evaluateLine(line, linesAbove(above), {places, grouped});
    QCOMPARE(got.ok() ? got.shown : QString(), result);
}

void TestAccounts::historyEnter()
{
    QFETCH(QStringList, above);
    QFETCH(QString, line);
    QFETCH(int, places);
    QFETCH(bool, grouped);
    QFETCH(QString, result);

    RunningProgram p;
    MainWindow &w = p.window();
    // The setting is an index that starts at 1 place: 2 places are index 1. A row with 0 places
    // would give -1 here.
    p.settings().setDecimalPlacesIndex(places - 1);
    p.settings().setGroupsDigits(grouped);
    QPlainTextEdit *history = w.historyBox();
    // An empty list adds no line break, as that would put an empty line on top. The line to
    // evaluate comes last without a break, so moving to the end puts the caret on it.
    const QString before = (above.isEmpty() ? QString() : above.join(u"\r\n"_s) + u"\r\n"_s) + line;
    setText(history, before);
    history->moveCursor(QTextCursor::End);
    setFocus(history);
    QTest::keyClick(history, Qt::Key_Return);

    // A line that carries a result is evaluated again from its expression and gets the new
    // result in place of the old one, on the same line.
    if (line == u"午饭：25+30=54") {
        // This line already holds "=54", so the check further down, which appends to `before`,
        // would expect "=54=55". The whole text is compared instead.
        QCOMPARE(getText(history), u"午饭：25+30=55\r\n"_s);
        QCOMPARE(p.window().expressionBox()->lastResult(), u"55"_s);
        return;
    }
    // A refused line, or one that is text, stays whole, and the caret moves on to a new line.
    if (result.isEmpty()) {
        QCOMPARE(getText(history), before + u"\r\n"_s);
        QCOMPARE(p.window().expressionBox()->lastResult(), QString());
        return;
    }
    // Enter in the history box also hands the result to the expression box, where it shows in red
    // as a result and can be gone on from.
    QCOMPARE(getText(history), before + u'=' + result + u"\r\n"_s);
    QCOMPARE(getText(w.expressionBox()), result);
    QCOMPARE(getTextColour(w.expressionBox()), red);
    QCOMPARE(p.window().expressionBox()->lastResult(), result);
}

void TestAccounts::expressionBoxTotalsTheLastBlock()
{
    RunningProgram p;
    MainWindow &w = p.window();
    // The empty line keeps "old=100" out of the total, which would otherwise be 198. The last line
    // break lets the logged total start on a line of its own.
    setText(w.historyBox(), u"old=100\r\n\r\n"_s + meals.join(u"\r\n"_s) + u"\r\n"_s);
    setText(w.expressionBox(), u"合计"_s);
    setFocus(w.expressionBox());
    QTest::keyClick(w.expressionBox(), Qt::Key_Return);

    QCOMPARE(getText(w.expressionBox()), u"98"_s);
    QVERIFY(getText(w.historyBox()).endsWith(u"交通：3+3=6\r\n合计=98\r\n"_s));
    // Right after a total, a total sums the last block that has lines in it, not the empty one
    // after the total.
    setText(w.expressionBox(), u"sum"_s);
    QTest::keyClick(w.expressionBox(), Qt::Key_Return);
    // Still 98: not 0 from the empty block after the total, and not 196 from adding the total to
    // the meals.
    QCOMPARE(getText(w.expressionBox()), u"98"_s);
    QVERIFY(getText(w.historyBox()).endsWith(u"合计=98\r\nsum=98\r\n"_s));
}

void TestAccounts::groupedResultContinuedAndCopiedPlain()
{
    RunningProgram p;
    MainWindow &w = p.window();
    p.settings().setGroupsDigits(true);
    p.settings().setCopiesResult(true);
    QLineEdit *box = w.expressionBox();
    setFocus(box);
    QTest::keyClicks(box, u"1234567*2"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(getText(box), u"2,469,134"_s);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"2469134"_s);

    // The operator goes on from the shown result, so the commas become part of the expression and
    // must be read back as grouping when Enter evaluates it.
    QTest::keyClicks(box, u"+1"_s);
    QCOMPARE(getText(box), u"2,469,134+1"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(getText(box), u"2,469,135"_s);
    QCOMPARE(getTextColour(box), red);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"2469135"_s);
    QVERIFY(
        getText(w.historyBox()).endsWith(u"1234567*2=2,469,134\r\n2,469,134+1=2,469,135\r\n"_s));

    // With the formula copied, only the result after "=" is made plain; the expression keeps the
    // commas it was typed with.
    p.settings().setCopiesFormula(true);
    p.settings().setCopiesResult(false);
    QTest::keyClicks(box, u"*2"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"2,469,135*2=4938270"_s);

    // 上次结果 puts the shown form back, and it evaluates again.
    QTest::mouseClick(w.findChild<QWidget *>(u"按钮1"_s), Qt::LeftButton);
    QCOMPARE(getText(box), u"4,938,270"_s);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(QGuiApplication::clipboard()->text(), u"4,938,270=4938270"_s);
}

void TestAccounts::copyOfAGroupedNumberIsPlain()
{
    RunningProgram p;
    MainWindow &w = p.window();
    QClipboard *clipboard = QGuiApplication::clipboard();
    QLineEdit *box = w.expressionBox();
    setText(box, u"2,469,134"_s);
    setFocus(box);

    box->selectAll();
    QTest::keySequence(box, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), u"2469134"_s);
    box->setSelection(0, 4); // "2,46": no number grouped by thousands
    QTest::keySequence(box, QKeySequence::Copy);
    QCOMPARE(clipboard->text(), u"2,46"_s);

    // The right-click menu's Copy, on the history box.
    QPlainTextEdit *history = w.historyBox();
    setText(history, u"1234567*2=2,469,134\r\n"_s);
    QTextCursor cursor = history->textCursor();
    // "1234567*2=" takes positions 0 to 9, so 10 to 19 selects just the nine characters of the
    // result.
    cursor.setPosition(10);
    cursor.setPosition(19, QTextCursor::KeepAnchor);
    history->setTextCursor(cursor);
    Q_EMIT history->customContextMenuRequested(QPoint(5, 5));
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *copy = menu->findChild<QAction *>(u"edit-copy"_s);
    QVERIFY(copy);
    // The pointer turns null when the menu is deleted. After Return the raw `menu` may dangle, so
    // only this one is used from there on.
    const QPointer<QMenu> shownMenu = menu;
    QTest::keyClick(menu, Qt::Key_Down); // 剪切, the first enabled entry
    QTest::keyClick(menu, Qt::Key_Down); // 复制
    // Checked before Return, so that a changed order of entries fails here and does not run
    // another action.
    QCOMPARE(menu->activeAction(), copy);
    QTest::keyClick(menu, Qt::Key_Return);
    QCOMPARE(clipboard->text(), u"2469134"_s);
    QTRY_VERIFY(shownMenu.isNull()); // each right click makes a menu, and its closing ends it

    // Cut with the keys takes the text away and leaves the plain digits.
    setFocus(history);
    // Copying left the text as it was, so the saved cursor still spans the result and selects it
    // again for the cut.
    history->setTextCursor(cursor);
    QTest::keySequence(history, QKeySequence::Cut);
    QCOMPARE(clipboard->text(), u"2469134"_s);
    QCOMPARE(getText(history), u"1234567*2=\r\n"_s);
}

void TestAccounts::plainCopy_data()
{
    QTest::addColumn<QString>("selected");
    QTest::addColumn<QString>("copied");

    QTest::newRow("one grouped number") << u"2,469,134"_s << u"2469134"_s;
    // An amount that is the whole selection loses its currency sign too. Within a longer line the
    // sign stays and only the commas go, as in the labelled row below.
    QTest::newRow("after a currency sign") << u"￥1,000.5"_s << u"1000.5"_s;
    QTest::newRow("a whole line") << u"ans+0.5=1,234,500.5"_s << u"ans+0.5=1234500.5"_s;
    QTest::newRow("a labelled line, the sign kept")
        << u"房租：￥2,500*2=5,000"_s << u"房租：￥2500*2=5000"_s;
    QTest::newRow("two lines") << u"1,000+1=1,001\n2=2"_s << u"1000+1=1001\n2=2"_s;
    QTest::newRow("a comma that groups nothing") << u"1,23+5=1,23"_s << u"1,23+5=1,23"_s;
    // The last group has one digit, so the number is not grouped at all and even its first,
    // well-formed comma stays.
    QTest::newRow("a group cut short") << u"1,234,5"_s << u"1,234,5"_s;
    QTest::newRow("plain text") << u"备注：交水电费"_s << u"备注：交水电费"_s;
    QTest::newRow("an amount in 万 as written") << u"3.5万"_s << u"3.5万"_s;
    QTest::newRow("an amount in 万 loses only its grouping") << u"1,234万"_s << u"1234万"_s;
}

void TestAccounts::plainCopy()
{
    QFETCH(QString, selected);
    // plainCopy() returns no value when it has nothing to change, and the selection then stands as
    // it is.
    QTEST(accountline::plainCopy(selected).value_or(selected), "copied");
}

// 复制大写金额 in the history box's menu takes the line right-clicked, wherever the caret is.
void TestAccounts::capitalsOfTheLineClicked()
{
    RunningProgram p;
    QPlainTextEdit *history = p.window().historyBox();
    setText(history, u"10000/3=3,333.3\r\n2+2=4\r\n"_s);
    history->moveCursor(QTextCursor::End);
    // A separate cursor gives a point within the first line while the box's own caret stays on the
    // empty last line, so the two choices of line give different answers.
    const QTextCursor first(history->document()->firstBlock());
    Q_EMIT history->customContextMenuRequested(history->cursorRect(first).center());
    QTRY_VERIFY(qobject_cast<QMenu *>(QApplication::activePopupWidget()));
    auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget());
    QAction *capitals = nullptr;
    for (QAction *action : menu->actions()) {
        if (action->text() == u"复制大写金额"_s)
            capitals = action;
    }
    // `capitals` is still null if no entry has that caption, and the test must stop before using
    // it.
    QVERIFY(capitals);
    capitals->trigger();
    menu->close();
    QCOMPARE(QGuiApplication::clipboard()->text(), u"叁仟叁佰叁拾叁元叁角"_s);
}

void TestAccounts::capitalsCopiedOrExplained()
{
    RunningProgram p;
    QLineEdit *box = p.window().expressionBox();
    QClipboard *clipboard = QGuiApplication::clipboard();

    amountcopy::copyCapitalAmount(box, u"1234.56"_s);
    QCOMPARE(clipboard->text(), u"壹仟贰佰叁拾肆元伍角陆分"_s);
    amountcopy::copyCapitalAmount(box, u"1+2=2,469,134"_s); // a logged line: its result
    QCOMPARE(clipboard->text(), u"贰佰肆拾陆万玖仟壹佰叁拾肆元整"_s);

    // Gives the message only when exactly one label exists and is visible. No label, a hidden one
    // or two at once all read as an empty string.
    const auto status = [&p] {
        const QList<QLabel *> shown = p.window().findChildren<QLabel *>(u"状态提示"_s);
        return shown.size() == 1 && shown.front()->isVisible() ? shown.front()->text() : QString();
    };
    // A known text on the clipboard shows that a refused amount leaves it untouched.
    clipboard->setText(u"kept"_s);
    amountcopy::copyCapitalAmount(box, u"12+3"_s);
    QCOMPARE(clipboard->text(), u"kept"_s);
    QCOMPARE(status(), u"没有可写成大写的金额"_s);
    // A 1 with sixteen zeros is a single number, unlike "12+3", but too large, so it gets a
    // different message.
    amountcopy::copyCapitalAmount(box, u"10000000000000000"_s);
    QCOMPARE(clipboard->text(), u"kept"_s);
    QTRY_VERIFY(status().startsWith(u"金额超出范围"_s)); // in place of the first message
    setText(box, u"1"_s);
    QCOMPARE(status(), QString()); // and no longer
}

void TestAccounts::qtMenusInChinese()
{
    // Without the translation file the captions would not be Chinese, and the comparison would
    // fail for a reason outside the program.
    if (!QFile::exists(QLibraryInfo::path(QLibraryInfo::TranslationsPath) + u"/qtbase_zh_CN.qm"_s))
        QSKIP("Qt's Chinese translations (qt6-translations-l10n) are not installed");
    RunningProgram p;
    // The caller owns the menu that createStandardContextMenu() returns, so the scoped pointer
    // deletes it.
    QScopedPointer<QMenu> menu(p.window().expressionBox()->createStandardContextMenu());
    QStringList captions;
    for (const QAction *action : menu->actions()) {
        // What follows the tab is the shortcut. The bracketed mnemonic has to go before the bare
        // "&": "撤消(&U)" becomes "撤消", while the other order would leave "撤消(U)".
        if (!action->isSeparator())
            captions << action->text()
                            .section(u'\t', 0, 0)
                            .remove(QRegularExpression(u"\\(&.\\)"_s))
                            .remove(u'&');
    }
    // The order of the entries counts too. The outer parentheses keep the macro from splitting the
    // list at its commas.
    QCOMPARE(captions, (QStringList{u"撤消"_s, u"重做"_s, u"剪切"_s, u"复制"_s, u"粘贴"_s,
                                    u"删除"_s, u"全选"_s}));
}

// The widgets need a QApplication, which QTEST_MAIN creates and the guiless variant does not.
QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
