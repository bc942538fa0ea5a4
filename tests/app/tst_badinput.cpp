// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// What the program does with input meant to break it, surface by surface: pasted expressions,
// history lines, records files, hand-edited settings files (window geometry included) and the
// keypad box. Each case names the input and the outcome a user sees: a clear no-op, a result,
// the error text, a clamped or ignored value. The whole program runs, started in a temporary
// folder that holds its files.

#include "application.h"
#include "controls.h"
#include "expressionentry.h"
#include "filecodec.h"
#include "history.h"
#include "hostiletexts.h"
#include "inifile.h"
#include "keypad.h"
#include "keypadwindow.h"
#include "runningprogram.h"
#include "settingsstore.h"
#include "testfiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

#include <climits>
#include <iterator>
#include <sys/stat.h>
#include <utility>

using namespace controls;
using namespace Qt::StringLiterals;

namespace {

using testfiles::recordsName;
using testfiles::settingsName;

QString repeated(QStringView text, int times)
{
    return text.toString().repeated(times);
}

QByteArray gbk(const QString &text)
{
    return testfiles::gb18030(text);
}

// The program started with this settings file in its folder.
RunningProgram withSettings(const QByteArray &bytes)
{
    return RunningProgram({{settingsName, bytes}});
}

// Bytes first to last, each once.
QByteArray byteRange(int first, int last)
{
    QByteArray bytes;
    for (int byte = first; byte <= last; ++byte)
        bytes += char(byte);
    return bytes;
}

// Puts the text on the clipboard and pastes it with Ctrl+V, as a user does.
void paste(QWidget *box, const QString &text)
{
    QGuiApplication::clipboard()->setText(text);
    QTest::keySequence(box, QKeySequence::Paste);
}

} // namespace

class TestBadInput : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplicationLook(); }

    void pastedExpression_data();
    void pastedExpression();
    void historyLine_data();
    void historyLine();
    void longLines_data();
    void longLines();
    void recordsFile_data();
    void recordsFile();
    void settingsItem_data();
    void settingsItem();
    void settingsFileAsAWhole_data();
    void settingsFileAsAWhole();
    void keypadBox_data();
    void keypadBox();
    void specialFiles_data();
    void specialFiles();
};

// Pasted into the expression box, then Enter, with two decimal places chosen.
void TestBadInput::pastedExpression_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("result"); // empty: rejected, nothing changes
    QTest::addColumn<bool>("tooLong");   // the paste itself is refused

    for (const HostileText &row : hostileTexts())
        QTest::newRow(row.name) << row.text << row.result << row.tooLong;
}

void TestBadInput::pastedExpression()
{
    QFETCH(QString, text);
    QFETCH(QString, result);
    QFETCH(bool, tooLong);

    RunningProgram p;
    MainWindow &w = p.window();
    p.settings().setDecimalPlacesIndex(1); // "2"
    QLineEdit *box = w.expressionBox();
    setText(w.historyBox(), u"1+1=2\r\n"_s);
    w.expressionBox()->showResult(u"1+1"_s, u"2"_s, u"2"_s); // the last result, then an empty box
    setText(w.expressionBox(), QString());
    setFocus(box);
    paste(box, text);
    const QString taken = tooLong ? QString() : text;
    QCOMPARE(getText(box), taken); // pasted whole or not at all, never cut
    QTest::keyClick(box, Qt::Key_Return);

    if (result.isEmpty()) {
        QCOMPARE(getText(box), taken);
        QCOMPARE(getTextColour(box), blue);
        QCOMPARE(getText(w.historyBox()), u"1+1=2\r\n"_s);
        QCOMPARE(w.expressionBox()->lastResult(), u"2"_s);
    } else {
        QCOMPARE(getText(box), result);
        QCOMPARE(getTextColour(box), red);
        QVERIFY(getText(w.historyBox()).endsWith(u'=' + result + u"\r\n"_s));
        QCOMPARE(w.expressionBox()->lastResult(), result);
    }
}

// The history box holds the text, the caret at its end; Enter evaluates the caret's line.
void TestBadInput::historyLine_data()
{
    QTest::addColumn<QString>("history");
    // The box's text after Enter: a refused line stays whole, and the caret moves on below it.
    QTest::addColumn<QString>("after");

    QTest::newRow("control characters") << u"1\u0001+2"_s << u"1\u0001+2\r\n"_s;
    QTest::newRow("zero character") << u"1+\u00002"_s << u"1+\u00002\r\n"_s;
    QTest::newRow("a lone CR is a line break: the last line counts")
        << u"x\r3*3"_s << u"x\r\n3*3=9\r\n"_s;
    QTest::newRow("a line separator inside the line") << u"1+\u20282"_s << u"1+\u20282\r\n"_s;
    QTest::newRow("outside GBK") << u"😀"_s << u"😀\r\n"_s;
    QTest::newRow("a million nested parentheses")
        << repeated(u"(", 1'000'000) + u"1"_s + repeated(u")", 1'000'000)
        << repeated(u"(", 1'000'000) + u"1"_s + repeated(u")", 1'000'000) + u"\r\n"_s;
    QTest::newRow("a million operators") << u"0"_s + repeated(u"+1", 1'000'000)
                                         << u"0"_s + repeated(u"+1", 1'000'000) + u"=1000000\r\n"_s;
    QTest::newRow("only blanks") << u"  \t "_s << u"  \t \r\n"_s;
    QTest::newRow("full-width number to a power") << u"２^10"_s << u"２^10=1024\r\n"_s;
    QTest::newRow("root and sine") << u"√(16)+sin(30)"_s << u"√(16)+sin(30)=4.5\r\n"_s;
}

void TestBadInput::historyLine()
{
    QFETCH(QString, history);
    QFETCH(QString, after);

    RunningProgram p;
    QPlainTextEdit *box = p.window().historyBox();
    setText(box, history);
    setFocus(box);
    box->moveCursor(QTextCursor::End);
    QTest::keyClick(box, Qt::Key_Return);
    QCOMPARE(getText(box), after);
}

// No box takes a line from the user longer than Qt lays out in a few milliseconds at every
// repaint (a pasted line of megabytes kept the program busy for seconds at each blink of the
// caret): a paste that would make one is refused whole, the box keeping its text, and so is a
// key in a one-line box.
void TestBadInput::longLines_data()
{
    QTest::addColumn<QString>("box");    // expression, cache, keypad or history
    QTest::addColumn<QString>("before"); // the box's text, the caret at the "|"
    QTest::addColumn<QString>("pasted"); // one character is typed as a key instead
    QTest::addColumn<bool>("taken");

    const QString longest = repeated(u"1", 32'767);
    const QString longer = longest + u'1';
    QTest::newRow("expression box, the longest line")
        << u"expression"_s << u"|"_s << longest << true;
    QTest::newRow("expression box, one more") << u"expression"_s << u"|"_s << longer << false;
    QTest::newRow("expression box, with its text")
        << u"expression"_s << u"2*|"_s << longest << false;
    QTest::newRow("expression box, a key when full")
        << u"expression"_s << longest.chopped(1) + u'|' + u'1' << u"5"_s << false;
    QTest::newRow("cache box") << u"cache"_s << u"|"_s << longer << false;
    QTest::newRow("keypad box") << u"keypad"_s << u"|"_s << longer << false;
    QTest::newRow("history box, a new line") << u"history"_s << u"1+1=2\r\n|"_s << longest << true;
    QTest::newRow("history box, joining the caret's line")
        << u"history"_s << u"1+1=2\r\n7|"_s << longest << false;
    QTest::newRow("history box, joining what follows the caret")
        << u"history"_s << u"|7\r\n1+1=2"_s << longest << false;
    QTest::newRow("history box, several lines that fit")
        << u"history"_s << u"1+1=2\r\n|"_s << longest + u"\r\n"_s + longest << true;
}

void TestBadInput::longLines()
{
    QFETCH(QString, box);
    QFETCH(QString, before);
    QFETCH(QString, pasted);
    QFETCH(bool, taken);

    RunningProgram p;
    MainWindow &w = p.window();
    const qsizetype caret = before.indexOf(u'|');
    const QString text = QString(before).remove(caret, 1);
    const QString expected = taken ? QString(text).insert(caret, pasted) : text;
    const auto enter = [&](QWidget *target) {
        setFocus(target);
        if (pasted.size() == 1)
            QTest::keyClicks(target, pasted);
        else
            paste(target, pasted);
    };

    if (box == u"history") {
        QPlainTextEdit *history = w.historyBox();
        setText(history, text);
        QTextCursor cursor = history->textCursor();
        cursor.setPosition(int(caret - text.left(caret).count(u"\r\n"_s))); // one break, one place
        history->setTextCursor(cursor);
        enter(history);
        QCOMPARE(getText(history), expected);
        return;
    }
    QLineEdit *line = w.expressionBox();
    if (box == u"cache") {
        line = w.expressionBox()->cacheBox();
    } else if (box == u"keypad") {
        w.onToolbarClicked(MainWindow::ToolbarItem::Keypad); // opens the keypad
        QVERIFY(p.keypad().window());
        line = p.keypad().window()->keypadBox();
    }
    setText(line, text);
    line->setCursorPosition(int(caret));
    enter(line);
    QCOMPARE(getText(line), expected);
}

// The records file as found at start-up: what the history box shows, and what a save writes.
void TestBadInput::recordsFile_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("zero bytes only") << QByteArray(1000, '\0') << QString() << QByteArray();
    QTest::newRow("a lead byte cut off at the end")
        << "1+1=2\r\n\x81"_ba << u"1+1=2\r\n"_s << "1+1=2\r\n"_ba;
    QTest::newRow("a lone 0x80 (the euro sign of Windows GBK)")
        << "5\x80"_ba << u"5€"_s << "5\x80"_ba;
    QTest::newRow("only CR LF") << "\r\n"_ba.repeated(1000) << u"\r\n"_s.repeated(1000)
                                << "\r\n"_ba.repeated(1000);
    QTest::newRow("only LF") << "\n"_ba.repeated(1000) << u"\r\n"_s.repeated(1000)
                             << "\r\n"_ba.repeated(1000);
    QTest::newRow("only CR") << "\r"_ba.repeated(1000) << u"\r\n"_s.repeated(1000)
                             << "\r\n"_ba.repeated(1000);
    QTest::newRow("one 4 MB line") << "1+1"_ba.repeated(1'400'000) << u"1+1"_s.repeated(1'400'000)
                                   << "1+1"_ba.repeated(1'400'000);
    // U+2029 (GB18030 81 36 A6 36) separates paragraphs: the box shows a line break there, and
    // saves it as one.
    QTest::newRow("paragraph separator") << "1\x81\x36\xA6\x36"
                                            "2"_ba
                                         << u"1\r\n2"_s << "1\r\n2"_ba;
    // A file written as UTF-8 reads as other characters; its bytes come back from a save except
    // those that make no GBK character (here the last byte of 真), which come back as the
    // replacement character.
    QTest::newRow("a UTF-8 file") << u"配置=真\r\n"_s.toUtf8()
                                  << u"\u95B0\u5D87\u7586=\u942A\uFFFD\r\n"_s
                                  << "\xE9\x85\x8D\xE7\xBD\xAE=\xE7\x9C\x84\x31\xA4\x37\r\n"_ba;
    // ASCII bytes stand for themselves, LF and CR alone each being a line break; 0x80 is the
    // euro sign; 0x81 0x82 up to 0xFD 0xFE make two-byte characters (some in the private use
    // area); 0xFF alone makes none.
    QTest::newRow("every byte value but zero")
        << byteRange(0x01, 0xFF)
        << QString::fromLatin1(byteRange(0x01, 0x09) + "\r\n\x0B\x0C\r\n" + byteRange(0x0E, 0x7F)) +
               u"€\u4E97\u510E\u5397\u5672\u589B\u5ABD\u5D15\u5F41\u61AD\u6442\u667C\u68D9"
               u"\u6AC4\u6D14\u6F6A\u715A\u3001\uFFE5\u30A6\u0416\u2506\uE069\uE127\uE1E5"
               u"\u8F88\u7092\u5200\u72AF\u8D2D\u60A3\u9A84\u5777\u8C05\u5A9A\u724C\u4FA8"
               u"\u5892\u9882\u81C0\u95F2\u5CA9\u91C9\u7F69\u68D5\u4EDD\u572E\u8489\u54D9"
               u"\u5F95\u6C85\u5F50\u73B7\u6B9B\u8171\u770D\u9573\u8031\u7BDD\u8C8A\u9F2C"
               u"\uE2EB\uE3A9\uE467\uFFFD"_s
        << byteRange(0x01, 0x09) + "\r\n\x0B\x0C\r\n" + byteRange(0x0E, 0xFE) + "\x84\x31\xA4\x37";
}

void TestBadInput::recordsFile()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);

    RunningProgram p({{recordsName, file}});
    QPlainTextEdit *box = p.window().historyBox();
    QCOMPARE(getText(box), shown);
    p.window().historyBox()->saveRecords();
    QCOMPARE(p.fileBytes(recordsName), saved);
}

// Hand-edited items in an otherwise empty settings file, and what the program makes of them.
namespace {

const QByteArray huge = "99999999999999999999";
const QByteArray binary("\x01\x02\xff\x7f", 4);
const QByteArray megabyte(1 << 20, '7');

// A section with its items, "key=value" each, as a settings file holds it.
QByteArray section(const QString &name, const QList<std::pair<QString, QByteArray>> &items)
{
    QByteArray bytes = gbk(u'[' + name + u"]\r\n"_s);
    for (const auto &[key, value] : items)
        bytes += gbk(key + u'=') + value + "\r\n";
    return bytes;
}

// The same value for every check box's item.
QByteArray everyFlag(const QByteArray &value)
{
    return section(u"总在最前"_s, {{u"总在最前"_s, value}}) +
           section(u"自动复制结果"_s, {{u"自动复制结果"_s, value}, {u"自动复制算式"_s, value}}) +
           section(u"保存窗口位置"_s, {{u"保存窗口位置"_s, value}}) +
           section(u"退出自动保存设置"_s, {{u"退出自动保存设置"_s, value}}) +
           section(u"退出自动保存记录"_s, {{u"退出自动保存记录"_s, value}}) +
           section(u"千位分隔"_s, {{u"千位分隔"_s, value}});
}

// A window position that is not to be remembered: the rule for using it holds either way.
QByteArray position(const QByteArray &left, const QByteArray &top)
{
    return section(
        u"保存窗口位置"_s,
        {{u"保存窗口位置"_s, gbk(u"假"_s)}, {u"窗口左边"_s, left}, {u"窗口顶边"_s, top}});
}

// The history's font: the size, the colour or both (a null value leaves its line out).
QByteArray font(const QByteArray &size, const QByteArray &colour)
{
    QList<std::pair<QString, QByteArray>> items;
    if (!size.isNull())
        items.append({u"文字大小"_s, size});
    if (!colour.isNull())
        items.append({u"文字颜色"_s, colour});
    return section(u"字体设置"_s, items);
}

// What a user finds after start-up, in words, for one kind of item.
enum class Reading
{
    decimalPlaces, // the list's index and the places results are rounded to
    flags,         // which check boxes are ticked, and whether the window stays on top
    position,      // the window's outer top-left corner
    font,          // the history's font size and text colour
    fontFace,
    keypad, // the item as held, and whether the keypad opened
    skinIndex,
    skinFile,
};

QString reading(Reading what, RunningProgram &p)
{
    MainWindow &w = p.window();
    const SettingsView &view = w.settingsView();
    switch (what) {
    case Reading::decimalPlaces:
        return u"index %1, places %2"_s.arg(getListIndex(view.decimalPlacesList()))
            .arg(p.settings().decimalPlaces());
    case Reading::flags: {
        const QCheckBox *boxes[] = {view.alwaysOnTopBox(),        view.copyResultBox(),
                                    view.copyFormulaBox(),        view.savePositionBox(),
                                    view.saveSettingsOnExitBox(), view.saveRecordsOnExitBox(),
                                    view.groupDigitsBox()};
        QStringList ticked;
        for (const QCheckBox *box : boxes) {
            if (getChecked(box))
                ticked.append(box->objectName());
        }
        if (w.windowHandle() && w.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint))
            ticked.append(u"on top"_s);
        if (ticked.isEmpty())
            return u"none"_s;
        return ticked.size() == qsizetype(std::size(boxes)) + 1 ? u"all, on top"_s
                                                                : ticked.join(u", ");
    }
    case Reading::position: {
        const Bounds bounds = getBounds(&w);
        return u"at %1, %2"_s.arg(bounds.left).arg(bounds.top);
    }
    case Reading::font:
        return u"size %1, colour %2"_s.arg(getFontSize(w.historyBox()))
            .arg(getTextColour(w.historyBox()).name());
    case Reading::fontFace:
        return getFontFace(w.historyBox());
    case Reading::keypad:
        return u"%1, %2"_s.arg(p.settings().keypadShown())
            .arg(p.keypad().windowExists() ? u"open"_s : u"closed"_s);
    case Reading::skinIndex:
        return QString::number(getListIndex(view.skinList()));
    case Reading::skinFile:
        return p.settings().skinFile();
    }
    return {};
}

} // namespace

Q_DECLARE_METATYPE(Reading)

void TestBadInput::settingsItem_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<Reading>("what");
    QTest::addColumn<QString>("expected");
    const auto row = [](const char *tag, const QByteArray &file, Reading what,
                        const QString &expected) {
        QTest::newRow(tag) << file << what << expected;
    };

    // 保留位数: the list's index; an index outside the list leaves it without a choice, and
    // results are then rounded to whole numbers.
    const auto places = [](const QByteArray &value) {
        return section(u"保留位数"_s, {{u"保留位数"_s, value}});
    };
    const Reading decimalPlaces = Reading::decimalPlaces;
    row("保留位数 huge", places(huge), decimalPlaces, u"index -1, places 0"_s);
    row("保留位数 negative", places("-5"), decimalPlaces, u"index -1, places 0"_s);
    row("保留位数 not a number", places("abc"), decimalPlaces, u"index 0, places 1"_s);
    row("保留位数 fraction", places("3.9"), decimalPlaces, u"index 3, places 4"_s);
    row("保留位数 beyond the double range", places("1e999"), decimalPlaces,
        u"index -1, places 0"_s);
    row("保留位数 binary", places(binary), decimalPlaces, u"index 0, places 1"_s);
    row("保留位数 a megabyte of digits", places(megabyte), decimalPlaces, u"index -1, places 0"_s);
    row("保留位数 blanks around", places(" 4 "), decimalPlaces, u"index 4, places 5"_s);

    // Every check box's item: only the text 真 ticks, blanks and quotes around it aside; 总在最前
    // also keeps the window on top.
    const Reading flags = Reading::flags;
    row("flags 真", everyFlag(gbk(u"真"_s)), flags, u"all, on top"_s);
    row("flags 真 between blanks", everyFlag(gbk(u"  真 "_s)), flags, u"all, on top"_s);
    row("flags 真 and a blank", everyFlag(gbk(u"真 "_s)), flags, u"all, on top"_s);
    row("flags quoted 真", everyFlag(gbk(u"\"真\""_s)), flags, u"all, on top"_s);
    row("flags 假", everyFlag(gbk(u"假"_s)), flags, u"none"_s);
    row("flags 1", everyFlag("1"), flags, u"none"_s);
    row("flags true", everyFlag("true"), flags, u"none"_s);
    row("flags empty", everyFlag(""), flags, u"none"_s);
    row("flags 真 followed by more", everyFlag(gbk(u"真的"_s)), flags, u"none"_s);
    row("flags 真 in UTF-8", everyFlag(u"真"_s.toUtf8()), flags, u"none"_s);
    row("flags binary", everyFlag(binary), flags, u"none"_s);
    row("flags a megabyte of 真", everyFlag(gbk(u"真"_s.repeated(1 << 19))), flags, u"none"_s);

    // 窗口左边 and 窗口顶边: the position is used only strictly inside the screen, otherwise the
    // window stays at its designed place (50, 50).
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QByteArray width = QByteArray::number(screen.width());
    const QByteArray height = QByteArray::number(screen.height());
    const QByteArray widthBelow = QByteArray::number(screen.width() - 1);
    const QByteArray heightBelow = QByteArray::number(screen.height() - 1);
    const Reading at = Reading::position;
    const QString designed = u"at 50, 50"_s;
    row("position just inside, top left", position("1", "1"), at, u"at 1, 1"_s);
    row("position just inside, bottom right", position(widthBelow, heightBelow), at,
        u"at %1, %2"_s.arg(screen.width() - 1).arg(screen.height() - 1));
    row("position left just inside", position(widthBelow, "100"), at,
        u"at %1, 100"_s.arg(screen.width() - 1));
    row("position left 0", position("0", "100"), at, designed);
    row("position top 0", position("100", "0"), at, designed);
    row("position left at screen width", position(width, "100"), at, designed);
    row("position top at screen height", position("100", height), at, designed);
    row("position negative left", position("-20", "100"), at, designed);
    row("position left largest int", position("2147483647", "100"), at, designed);
    row("position left beyond int", position("2147483648", "100"), at, designed);
    row("position left far beyond int", position("99999999999", "100"), at, designed);
    row("position left smallest int", position("-2147483648", "100"), at, designed);
    row("position left beyond the double range", position("1e999", "100"), at, designed);
    row("position left minus beyond the double range", position("-1e999", "100"), at, designed);
    row("position left not a number", position("nan", "100"), at, designed);
    row("position left binary", position(binary, "100"), at, designed);
    row("position left a megabyte of digits", position(megabyte, "100"), at, designed);
    row("position top not a number", position("100", "abc"), at, designed);
    row("position missing", position("", ""), at, designed);
    row("position fraction", position("100.9", "100"), at, u"at 100, 100"_s);
    row("position blanks around", position(" 120 ", "100"), at, u"at 120, 100"_s);

    // 文字大小 and 文字颜色: sizes from 1 to 200 and colours of three bytes are applied; anything
    // else leaves the designed size, 14 points (19 pixels at 96 dots per inch), and black.
    const Reading fontIs = Reading::font;
    const QByteArray none; // the line left out
    row("font smallest and black", font("1", "0"), fontIs, u"size 1, colour #000000"_s);
    row("font largest and white", font("200", "16777215"), fontIs, u"size 200, colour #ffffff"_s);
    row("font zero and negative", font("0", "-1"), fontIs, u"size 14, colour #000000"_s);
    row("font too large", font("201", "16777216"), fontIs, u"size 14, colour #000000"_s);
    row("font beyond double", font("1e999", "-1e999"), fontIs, u"size 14, colour #000000"_s);
    row("font not numbers", font("big", "red"), fontIs, u"size 14, colour #000000"_s);
    row("font size huge", font(huge, none), fontIs, u"size 14, colour #000000"_s);
    row("font size fraction", font("12.7", none), fontIs, u"size 12, colour #000000"_s);
    row("font size binary", font(binary, none), fontIs, u"size 14, colour #000000"_s);
    row("font size a megabyte of digits", font(megabyte, none), fontIs,
        u"size 14, colour #000000"_s);
    row("font colour huge", font(none, huge), fontIs, u"size 14, colour #000000"_s);
    row("font colour binary", font(none, binary), fontIs, u"size 14, colour #000000"_s);

    // 文字字体: any face name is taken as it stands.
    const auto face = [](const QByteArray &value) {
        return section(u"字体设置"_s, {{u"文字字体"_s, value}});
    };
    row("文字字体 control characters", face("A\x01\x1b[0m"), Reading::fontFace,
        u"A\u0001\u001b[0m"_s);
    row("文字字体 a megabyte", face(QByteArray(1 << 20, 'F')), Reading::fontFace,
        QString(1 << 20, u'F'));

    // 显示键盘: the keypad opens only for the integer 1.
    const auto keypad = [](const QByteArray &value) {
        return section(u"显示键盘"_s, {{u"显示键盘"_s, value}});
    };
    row("显示键盘 1 with blanks", keypad(" 1 "), Reading::keypad, u"1, open"_s);
    row("显示键盘 1.9 is truncated", keypad("1.9"), Reading::keypad, u"1, open"_s);
    row("显示键盘 a number then letters", keypad("1abc"), Reading::keypad, u"1, open"_s);
    row("显示键盘 2", keypad("2"), Reading::keypad, u"2, closed"_s);
    row("显示键盘 huge", keypad(huge), Reading::keypad, u"2147483647, closed"_s);
    row("显示键盘 negative", keypad("-1"), Reading::keypad, u"-1, closed"_s);
    row("显示键盘 binary", keypad(binary), Reading::keypad, u"0, closed"_s);

    // 组合框2现行选中项: an index outside the list leaves it without a choice. 皮肤文件: any file
    // name is kept as the skin's name, and one the program does not know draws no skin.
    const auto skin = [](const QString &key, const QByteArray &value) {
        return section(u"皮肤文件"_s, {{key, value}});
    };
    const QString index = u"组合框2现行选中项"_s;
    const QString file = u"皮肤文件"_s;
    row("组合框2现行选中项 huge", skin(index, huge), Reading::skinIndex, u"-1"_s);
    row("组合框2现行选中项 negative", skin(index, "-3"), Reading::skinIndex, u"-1"_s);
    row("皮肤文件 a megabyte", skin(file, QByteArray(1 << 20, 's')), Reading::skinFile,
        QString(1 << 20, u's'));
    row("皮肤文件 a path outside the folder", skin(file, "../../etc/passwd"), Reading::skinFile,
        u"../../etc/passwd"_s);
}

void TestBadInput::settingsItem()
{
    QFETCH(QByteArray, file);
    QFETCH(Reading, what);
    RunningProgram p = withSettings(file);
    QTEST(reading(what, p), "expected");
}

// Settings files damaged as a whole. Start-up uses what it can read and defaults for the rest;
// a save then writes every item again, so that the file reads back as saved.
void TestBadInput::settingsFileAsAWhole_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("placesIndex"); // 保留位数 as loaded: 0 is the default

    const QByteArray items = gbk(u"[保留位数]\r\n保留位数=3\r\n[总在最前]\r\n总在最前=真\r\n"_s);
    QByteArray binary;
    for (int i = 0; i < 4096; ++i)
        binary += char((i * 37 + 11) % 256);

    QTest::newRow("binary") << binary << 0;
    QTest::newRow("zero bytes only") << QByteArray(4096, '\0') << 0;
    QTest::newRow("only line breaks") << "\r\n\n\r"_ba.repeated(10000) << 0;
    QTest::newRow("a zero byte inside an item's line")
        << gbk(u"[保留位数]\r\n保留位数=3"_s) + '\0' + "7\r\n"
        << 3;
    QTest::newRow("a 1 MB line before the items") << QByteArray(1 << 20, 'x') + "\r\n" + items << 3;
    QTest::newRow("saved as UTF-8 with a byte-order mark")
        << "\xEF\xBB\xBF"_ba + u"[保留位数]\r\n保留位数=3\r\n"_s.toUtf8() << 0;
    QTest::newRow("saved as UTF-16")
        << QByteArray("\xFF\xFE") +
               QByteArray(reinterpret_cast<const char *>(u"[保留位数]\r\n保留位数=3\r\n"), 2 * 15)
        << 0;
    QTest::newRow("LF line ends and blanks")
        << "\n"_ba + gbk(u" [ 保留位数 ] \n 保留位数 = 3 \n"_s) << 3;
}

void TestBadInput::settingsFileAsAWhole()
{
    QFETCH(QByteArray, file);
    QFETCH(int, placesIndex);

    RunningProgram p = withSettings(file);
    MainWindow &w = p.window();
    QCOMPARE(getListIndex(w.settingsView().decimalPlacesList()), placesIndex);

    p.settings().setDecimalPlacesIndex(6);
    p.settings().setAlwaysOnTop(true);
    saveSettings(w, p.settings(), p.state());
    const QString path = p.filePath(settingsName);
    QCOMPARE(inifile::readItem(path, u"保留位数"_s, u"保留位数"_s), u"6"_s);
    QCOMPARE(inifile::readItem(path, u"总在最前"_s, u"总在最前"_s), u"真"_s);
    RunningProgram again = withSettings(p.fileBytes(settingsName));
    QCOMPARE(getListIndex(again.window().settingsView().decimalPlacesList()), 6);
    QVERIFY(getChecked(again.window().settingsView().alwaysOnTopBox()));
}

// Typed or pasted into the keypad box, then a key, with two decimal places.
void TestBadInput::keypadBox_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("keys"); // stored names; "=" types the exponent first
    QTest::addColumn<QString>("shown");

    const QString error = u"错误！除数为0"_s;
    QTest::newRow("a megabyte of digits, square root")
        << repeated(u"9", 1 << 20) << QStringList{u"开方键"_s} << u"数值过大"_s;
    // (10^400 - 1)^2 = 10^800 - 2·10^400 + 1, shown with 50 significant digits.
    QTest::newRow("400 nines squared")
        << repeated(u"9", 400) << QStringList{u"乘方键"_s} << u"1e+800"_s;
    QTest::newRow("minus and points only, reciprocal")
        << u"-.-."_s << QStringList{u"倒数键"_s} << error;
    QTest::newRow("two minus signs read as 0") << u"--5"_s << QStringList{u"开方键"_s} << u"0"_s;
    QTest::newRow("a trailing minus is ignored") << u"5-"_s << QStringList{u"乘方键"_s} << u"25"_s;
    QTest::newRow("exponent form refused") << u"1e5"_s << QStringList{u"开方键"_s} << u"1e5"_s;
    QTest::newRow("outside GBK refused") << u"4😀"_s << QStringList{u"开方键"_s} << u"4😀"_s;
    QTest::newRow("zero character refused")
        << u"4\u0000"_s << QStringList{u"开方键"_s} << u"4\u0000"_s;
    QTest::newRow("just above the reciprocal's threshold")
        << u"0.00000010000000001"_s << QStringList{u"倒数键"_s} << u"10000000"_s;
    QTest::newRow("tan of 90 written with a point") << u"90."_s << QStringList{u"tan键"_s} << error;
    QTest::newRow("power with a megabyte exponent")
        << u"2"_s << QStringList{u"次方键"_s, repeated(u"9", 1 << 20)} << u"无穷大"_s;
    QTest::newRow("power with letters as exponent")
        << u"2"_s << QStringList{u"次方键"_s, u"abc"_s} << u"1"_s;
    QTest::newRow("power base with carets")
        << u"^^3^"_s << QStringList{u"次方键"_s, u"2"_s} << u"0"_s;
}

void TestBadInput::keypadBox()
{
    QFETCH(QString, text);
    QFETCH(QStringList, keys);

    RunningProgram p;
    p.settings().setDecimalPlacesIndex(1);                        // 2 places
    p.window().onToolbarClicked(MainWindow::ToolbarItem::Keypad); // opens the keypad
    KeypadWindow *keypad = p.keypad().window();
    QVERIFY(keypad);
    QLineEdit *box = keypad->keypadBox();
    setText(box, text);
    for (qsizetype i = 0; i < keys.size(); ++i) {
        if (i > 0 && keys[i - 1] == u"次方键") {
            // The exponent is typed after the power key, and Enter completes the power.
            setText(box, keys[i]);
            setFocus(box);
            QTest::keyClick(box, Qt::Key_Return);
            continue;
        }
        QPushButton *key = keypad->key(keys[i]);
        QVERIFY2(key, qPrintable(keys[i]));
        QTest::mouseClick(key, Qt::LeftButton);
    }
    QTEST(getText(box), "shown");
}

// Something other than a regular file where a file belongs, for both files at once: start-up
// carries on at once with the defaults and an empty history (a FIFO would block a plain read
// until something writes into it), and no save replaces it.
void TestBadInput::specialFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::newRow("a FIFO") << u"fifo"_s;
    QTest::newRow("a folder") << u"folder"_s;
    QTest::newRow("a link to an endless device") << u"device"_s;
}

void TestBadInput::specialFiles()
{
    QFETCH(QString, kind);
    RunningProgram p({}, RunningProgram::Start::Later);
    const QStringList paths = {p.filePath(settingsName), p.filePath(recordsName)};
    for (const QString &path : paths) {
        const QByteArray native = QFile::encodeName(path);
        if (kind == u"fifo")
            QVERIFY(::mkfifo(native.constData(), 0644) == 0);
        else if (kind == u"folder")
            QVERIFY(QDir().mkdir(path));
        else
            QVERIFY(QFile::link(u"/dev/zero"_s, path));
    }

    p.start();
    MainWindow &w = p.window();
    QCOMPARE(getListIndex(w.settingsView().decimalPlacesList()), 0);
    QCOMPARE(getText(w.historyBox()), QString());

    setText(w.historyBox(), u"1+1=2"_s);
    w.historyBox()->saveRecords();
    saveSettings(w, p.settings(), p.state());
    for (const QString &path : paths) {
        const QFileInfo file(path);
        QVERIFY2(kind == u"fifo"     ? !file.isSymLink() && !file.isFile() && !file.isDir()
                 : kind == u"folder" ? file.isDir()
                                     : file.isSymLink() && file.symLinkTarget() == u"/dev/zero",
                 qPrintable(path));
    }
    QCOMPARE(QDir(p.folder())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .size(),
             2);
}

QTEST_MAIN(TestBadInput)
#include "tst_badinput.moc"
