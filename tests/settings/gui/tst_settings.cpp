// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

// Saving and loading the settings and the settings page's handlers, on the program's real
// widgets: what reaches the settings file, the controls, the window and the clipboard.

#include "controls.h"
#include "expressionentry.h"
#include "filecodec.h"
#include "fontdialog.h"
#include "inifile.h"
#include "runningprogram.h"
#include "settingspage.h"
#include "settingsstore.h"
#include "testfiles.h"

#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace controls;
using namespace Qt::StringLiterals;

namespace {

// The running program with the settings file it starts with (none for a null text), and that
// file as text and as items.
struct Fixture : RunningProgram
{
    // Initialised after the RunningProgram base, as C++ builds bases before members. The
    // constructors therefore hand over the file under testfiles::settingsName and cannot use this
    // member.
    QString path = filePath(testfiles::settingsName);

    // Text is encoded as GB18030 on the way in, whereas the QByteArray overload passes its bytes
    // on as they are. The argument's type alone picks between the two.
    explicit Fixture(const QString &settings = {}, Start start = Start::Now)
        : RunningProgram(settings.isNull()
                             ? Files{}
                             : Files{{testfiles::settingsName, testfiles::gb18030(settings)}},
                         start)
    {}
    // A settings file given byte for byte, as a user or another program wrote it.
    explicit Fixture(const QByteArray &settings)
        : RunningProgram(Files{{testfiles::settingsName, settings}})
    {}
    // Decodes with filecodec, so a comparison of this text also rests on that converter. Use
    // testfiles::readBytes where the encoding itself is under test.
    QString fileText() const { return filecodec::decode(testfiles::readBytes(path)); }
    QString item(const QString &section, const QString &key) const
    {
        return inifile::readItem(path, section, key);
    }
};

// Answers the font dialog as a user would, and records what it was primed with.
struct ScriptedFontChooser : FontChooser
{
    // An empty optional stands for a cancelled dialog.
    std::optional<FontChoice> answer;
    // Stays empty until choose() runs, which lets a test tell "never asked" from "asked with these
    // values".
    std::optional<FontChoice> primed;

    std::optional<FontChoice> choose(QWidget *, const FontChoice &primedChoice) override
    {
        primed = primedChoice;
        return answer;
    }
};

// Installs a scripted chooser and returns a plain pointer to it for reading primed later.
// Ownership goes to the settings page, so the pointer must not be deleted, nor used once the page
// has dropped the chooser.
ScriptedFontChooser *scriptFontDialog(Application &app, std::optional<FontChoice> answer)
{
    auto chooser = std::make_unique<ScriptedFontChooser>();
    chooser->answer = std::move(answer);
    // Taken before the move, because afterwards the local unique_ptr no longer holds the object.
    ScriptedFontChooser *raw = chooser.get();
    app.settingsPage().setFontChooser(std::move(chooser));
    return raw;
}

// Reads the font back from the history box itself and not from the settings model, so a comparison
// shows what the user would see.
FontChoice historyFont(const MainWindow &window)
{
    const QPlainTextEdit *box = window.historyBox();
    return {getFontSize(box), getFontFace(box), getTextColour(box)};
}

// Changes the widget alone, bypassing the settings model and the file. A test can thus make the
// shown font differ from the stored one.
void setHistoryFont(MainWindow &window, const FontChoice &font)
{
    setFontSize(window.historyBox(), font.size);
    setFontFace(window.historyBox(), font.face);
    setTextColour(window.historyBox(), font.colour);
}

// Text for a failure message. QColor::name() prints an invalid colour as #000000, just like black,
// so compare the FontChoice values and not this text.
QByteArray describe(const FontChoice &font)
{
    return QByteArray::number(font.size) + ' ' + font.face.toUtf8() + ' ' +
           font.colour.name().toUtf8();
}

// Asks the native window for its flags instead of the settings model. windowHandle() is null until
// the native window has been created, so the window must have been shown first.
bool onTop(const QWidget &window)
{
    return window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

// Put on the clipboard before a click. Finding it there afterwards proves that nothing was copied,
// so it must differ from the results the rows use.
const QString sentinel = u"clipboard before"_s;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once, before the first test, so the look is in place when the fixtures
    // build their windows.
    void initTestCase() { setUpApplicationLook(); }

    // Qt Test pairs the slots by name: the one ending in _data fills the table, then its namesake
    // runs once per row. Renaming one means renaming both.
    void freshFileHoldsExactlyTheItems_data();
    void freshFileHoldsExactlyTheItems();
    void stalePositionSurvivesUntickedSave();
    void loadAppliesEveryItem();
    void closingSavesOnlyWhenAsked_data();
    void closingSavesOnlyWhenAsked();

    void decimalPlacesFollowTheUsersChoice();
    void alwaysOnTopKeepsTheWindow();
    void autoCopyBoxesExcludeEachOther_data();
    void autoCopyBoxesExcludeEachOther();
    void skinChoiceIsWrittenAtOnce_data();
    void skinChoiceIsWrittenAtOnce();
    void fontDialogCancelChangesNothing_data();
    void fontDialogCancelChangesNothing();
    void fontDialogOkAppliesAndWrites();
    void fontDialogPriming_data();
    void fontDialogPriming();
};

// positionLines and positionBytes spell the same two lines, once as text and once as GBK bytes.
// They must be changed together, since the test builds one expectation from each.
void TestSettings::freshFileHoldsExactlyTheItems_data()
{
    QTest::addColumn<bool>("savePosition");
    QTest::addColumn<QString>("positionLines");
    QTest::addColumn<QByteArray>("positionBytes");

    QTest::newRow("position not remembered") << false << QString() << QByteArray();
    QTest::newRow("position remembered")
        << true << u"窗口左边=120\r\n窗口顶边=130\r\n"_s
        << QByteArray("\xB4\xB0\xBF\xDA\xD7\xF3\xB1\xDF=120\r\n"   // 窗口左边
                      "\xB4\xB0\xBF\xDA\xB6\xA5\xB1\xDF=130\r\n"); // 窗口顶边
}

// Gives the model known values, moves the window, presses the save button and compares the whole
// file. An extra, missing or reordered item therefore fails as surely as a wrong value.
void TestSettings::freshFileHoldsExactlyTheItems()
{
    QFETCH(bool, savePosition);
    QFETCH(QString, positionLines);
    QFETCH(QByteArray, positionBytes);

    Fixture f;
    // Must come before the save, which creates the file and would hide one written at start-up.
    QVERIFY2(!QFile::exists(f.path), "starting up wrote a settings file");
    MainWindow &w = f.window();
    Settings &settings = f.settings();
    // The file is expected to hold this index, 2, and not the three places it stands for.
    settings.setDecimalPlacesIndex(2);
    settings.setAlwaysOnTop(true);
    settings.setCopiesFormula(true);
    settings.setSavesPosition(savePosition);
    settings.setSavesSettingsOnExit(true);
    settings.setGroupsDigits(true);
    settings.setFont(12, u"DejaVu Sans"_s, 255); // red, as 0x00BBGGRR
    // One choice gives two items in the file: the index 2 and the name skinh.she.
    settings.setSkinIndex(2);
    // The coordinates match the two lines in the data table. They are set in both rows, so the
    // unticked row shows that they are left out although the window was moved.
    moveControl(&w, 120, 130);
    w.settingsView().saveSettingsButton()->click();

    // The position lines belong to the section [保存窗口位置] and so stand directly after its own item.
    // In the row that does not remember the position they are empty, and the next section follows
    // at once.
    const QString expected =
        u"[保留位数]\r\n保留位数=2\r\n"
        u"[总在最前]\r\n总在最前=真\r\n"
        u"[自动复制结果]\r\n自动复制结果=假\r\n自动复制算式=真\r\n"
        u"[保存窗口位置]\r\n保存窗口位置="_s +
        (savePosition ? u"真"_s : u"假"_s) + u"\r\n"_s + positionLines +
        u"[退出自动保存设置]\r\n退出自动保存设置=真\r\n"
        u"[退出自动保存记录]\r\n退出自动保存记录=假\r\n"
        u"[千位分隔]\r\n千位分隔=真\r\n"
        u"[字体设置]\r\n文字大小=12\r\n文字字体=DejaVu Sans\r\n文字颜色=255\r\n"
        u"[显示键盘]\r\n显示键盘=0\r\n"
        u"[皮肤文件]\r\n组合框2现行选中项=2\r\n皮肤文件=skinh.she\r\n"_s;
    QCOMPARE(f.fileText(), expected);
    // The same file in GBK bytes, spelt out rather than encoded by the converter the program
    // itself uses. 真 is D5 E6, 假 BC D9.
    const QByteArray expectedBytes =
        QByteArray(
            "[\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD]\r\n\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD=2\r\n"
            "[\xD7\xDC\xD4\xDA\xD7\xEE\xC7\xB0]\r\n\xD7\xDC\xD4\xDA\xD7\xEE\xC7\xB0=\xD5\xE6\r\n"
            "[\xD7\xD4\xB6\xAF\xB8\xB4\xD6\xC6\xBD\xE1\xB9\xFB]\r\n"
            "\xD7\xD4\xB6\xAF\xB8\xB4\xD6\xC6\xBD\xE1\xB9\xFB=\xBC\xD9\r\n"
            "\xD7\xD4\xB6\xAF\xB8\xB4\xD6\xC6\xCB\xE3\xCA\xBD=\xD5\xE6\r\n"
            "[\xB1\xA3\xB4\xE6\xB4\xB0\xBF\xDA\xCE\xBB\xD6\xC3]\r\n"
            "\xB1\xA3\xB4\xE6\xB4\xB0\xBF\xDA\xCE\xBB\xD6\xC3=") +
        (savePosition ? "\xD5\xE6" : "\xBC\xD9") + "\r\n" + positionBytes +
        "[\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xC9\xE8\xD6\xC3]\r\n"
        "\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xC9\xE8\xD6\xC3=\xD5\xE6\r\n"
        "[\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xBC\xC7\xC2\xBC]\r\n"
        "\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xBC\xC7\xC2\xBC=\xBC\xD9\r\n"
        "[\xC7\xA7\xCE\xBB\xB7\xD6\xB8\xF4]\r\n\xC7\xA7\xCE\xBB\xB7\xD6\xB8\xF4=\xD5\xE6\r\n"
        "[\xD7\xD6\xCC\xE5\xC9\xE8\xD6\xC3]\r\n\xCE\xC4\xD7\xD6\xB4\xF3\xD0\xA1=12\r\n"
        "\xCE\xC4\xD7\xD6\xD7\xD6\xCC\xE5=DejaVu Sans\r\n\xCE\xC4\xD7\xD6\xD1\xD5\xC9\xAB=255\r\n"
        "[\xCF\xD4\xCA\xBE\xBC\xFC\xC5\xCC]\r\n\xCF\xD4\xCA\xBE\xBC\xFC\xC5\xCC=0\r\n"
        "[\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE]\r\n"
        "\xD7\xE9\xBA\xCF\xBF\xF2"
        "2\xCF\xD6\xD0\xD0\xD1\xA1\xD6\xD0\xCF\xEE=2\r\n"
        "\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE=skinh.she\r\n";
    // An error that writing and reading share would cancel out in fileText() and shows up here.
    // The literal above splits 组合框 from its 2 because a hex escape takes in all hex digits that
    // follow: \xF2 and 2 in one piece would read as \xF22.
    QCOMPARE(testfiles::readBytes(f.path), expectedBytes);
}

// Saves at 120,130 with the position remembered, then at 200,210 with it switched off. The second
// save must write 假 yet leave the old coordinates in place, and the next start must still put the
// window there.
void TestSettings::stalePositionSurvivesUntickedSave()
{
    // Declared outside the inner block so that the folder outlives the first program and the
    // second one finds its file.
    QTemporaryDir dir;
    {
        RunningProgram first = RunningProgram::in(dir.path());
        MainWindow &w = first.window();
        first.settings().setSavesPosition(true);
        moveControl(&w, 120, 130);
        // Called directly, without the button. This first save puts the coordinates into the file
        // that the second must leave alone.
        saveSettings(w, first.settings(), first.state());
        first.settings().setSavesPosition(false);
        moveControl(&w, 200, 210);
        saveSettings(w, first.settings(), first.state());
        const QString path = first.state().settingsFile.path;
        // 假 proves that the second save took place; without this check, the old coordinates below
        // could merely mean that nothing was written.
        QCOMPARE(inifile::readItem(path, u"保存窗口位置"_s, u"保存窗口位置"_s), u"假"_s);
        QCOMPARE(inifile::readItem(path, u"保存窗口位置"_s, u"窗口左边"_s), u"120"_s);
        QCOMPARE(inifile::readItem(path, u"保存窗口位置"_s, u"窗口顶边"_s), u"130"_s);
    }
    // The first program has been destroyed at the end of the block, so this is a real restart that
    // knows the file alone.
    RunningProgram again = RunningProgram::in(dir.path());
    QVERIFY(!getChecked(again.window().settingsView().savePositionBox()));
    const Bounds bounds = getBounds(&again.window());
    // The stored coordinates take effect although the box is unticked: 120 and not the 200 where
    // the window last stood.
    QCOMPARE(bounds.left, 120);
    QCOMPARE(bounds.top, 130);
}

// Starts the program on a foreign-looking file and checks the controls, the window and the model.
// 文字大小 occurs twice, as 30 under [其他] and as 20 under [字体设置]; the expected 20 shows that a key
// counts only within its own section.
void TestSettings::loadAppliesEveryItem()
{
    // Written by hand: other spacing and letter case, a comment, an unknown section; GBK bytes
    // spelt out, so that reading them does not rest on the converter the program itself uses.
    Fixture f(QByteArray(
        "; written by hand\r\n"
        "[\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD]\r\n" // [保留位数]
        "\xB1\xA3\xC1\xF4\xCE\xBB\xCA\xFD = 4\r\n"
        "[\xD7\xDC\xD4\xDA\xD7\xEE\xC7\xB0]\r\n"                 // [总在最前]
        "\xD7\xDC\xD4\xDA\xD7\xEE\xC7\xB0=\xD5\xE6\r\n"          // 真
        "[\xD7\xD4\xB6\xAF\xB8\xB4\xD6\xC6\xBD\xE1\xB9\xFB]\r\n" // [自动复制结果]
        "\xD7\xD4\xB6\xAF\xB8\xB4\xD6\xC6\xBD\xE1\xB9\xFB=\xD5\xE6\r\n"
        "\xD7\xD4\xB6\xAF\xB8\xB4\xD6\xC6\xCB\xE3\xCA\xBD=\xBC\xD9\r\n" // 自动复制算式=假
        "[\xB1\xA3\xB4\xE6\xB4\xB0\xBF\xDA\xCE\xBB\xD6\xC3]\r\n"        // [保存窗口位置]
        "\xB1\xA3\xB4\xE6\xB4\xB0\xBF\xDA\xCE\xBB\xD6\xC3=\xD5\xE6\r\n"
        "\xB4\xB0\xBF\xDA\xD7\xF3\xB1\xDF=150\r\n"                               // 窗口左边
        "\xB4\xB0\xBF\xDA\xB6\xA5\xB1\xDF=160\r\n"                               // 窗口顶边
        "[\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xC9\xE8\xD6\xC3]\r\n" // [退出自动保存设置]
        "\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xC9\xE8\xD6\xC3=\xD5\xE6\r\n"
        "[\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xBC\xC7\xC2\xBC]\r\n" // [退出自动保存记录]
        "\xCD\xCB\xB3\xF6\xD7\xD4\xB6\xAF\xB1\xA3\xB4\xE6\xBC\xC7\xC2\xBC=\xD5\xE6\r\n"
        "[\xC7\xA7\xCE\xBB\xB7\xD6\xB8\xF4]\r\n" // [千位分隔]
        "\xC7\xA7\xCE\xBB\xB7\xD6\xB8\xF4=\xD5\xE6\r\n"
        "[\xC6\xE4\xCB\xFB]\r\n"                  // [其他]
        "\xCE\xC4\xD7\xD6\xB4\xF3\xD0\xA1=30\r\n" // 文字大小
        "[\xD7\xD6\xCC\xE5\xC9\xE8\xD6\xC3]\r\n"  // [字体设置]
        "\xCE\xC4\xD7\xD6\xB4\xF3\xD0\xA1=20\r\n"
        "\xCE\xC4\xD7\xD6\xD7\xD6\xCC\xE5=DejaVu Serif\r\n" // 文字字体
        "\xCE\xC4\xD7\xD6\xD1\xD5\xC9\xAB=16711680\r\n"     // 文字颜色
        "[\xCF\xD4\xCA\xBE\xBC\xFC\xC5\xCC]\r\n"            // [显示键盘]
        "\xCF\xD4\xCA\xBE\xBC\xFC\xC5\xCC=7\r\n"
        "[\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE]\r\n"          // [皮肤文件]
        "\xD7\xE9\xBA\xCF\xBF\xF2"                        // 组合框
        "2\xCF\xD6\xD0\xD0\xD1\xA1\xD6\xD0\xCF\xEE=1\r\n" // 2现行选中项
        "\xC6\xA4\xB7\xF4\xCE\xC4\xBC\xFE=qq2008.she\r\n"));
    MainWindow &w = f.window();

    // The spaces around the equals sign in "= 4" must not spoil the number.
    QCOMPARE(getListIndex(w.settingsView().decimalPlacesList()), 4);
    QCOMPARE(f.settings().decimalPlaces(), 5); // the list's text, "5"
    QVERIFY(getChecked(w.settingsView().alwaysOnTopBox()));
    // A ticked box alone would not show that the flag reached the window, so both are checked.
    QVERIFY(onTop(w));
    QVERIFY(getChecked(w.settingsView().copyResultBox()));
    QVERIFY(!getChecked(w.settingsView().copyFormulaBox()));
    QVERIFY(getChecked(w.settingsView().savePositionBox()));
    const Bounds bounds = getBounds(&w);
    QCOMPARE(bounds.left, 150);
    QCOMPARE(bounds.top, 160);
    QVERIFY(getChecked(w.settingsView().saveSettingsOnExitBox()));
    QVERIFY(getChecked(w.settingsView().saveRecordsOnExitBox()));
    QVERIFY(getChecked(w.settingsView().groupDigitsBox()));
    // The stored 16711680 is 0xFF0000. Read as 0x00BBGGRR, its top byte is blue, so red and blue
    // swapped by mistake would fail here.
    QCOMPARE(historyFont(w), (FontChoice{20, u"DejaVu Serif"_s, blue}));
    // Compared as a number: 7 must survive loading and not be reduced to 0 or 1.
    QCOMPARE(f.settings().keypadShown(), 7);
    // Index and file name are separate items in the file, so each has its own check.
    QCOMPARE(getListIndex(w.settingsView().skinList()), 1);
    QCOMPARE(f.settings().skinFile(), u"qq2008.she"_s);
    QVERIFY(getChecked(w.settingsView().autoClearBox())); // never loaded
}

void TestSettings::closingSavesOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("saveOnExit");
    QTest::newRow("退出自动保存设置 ticked") << true;
    QTest::newRow("退出自动保存设置 unticked") << false;
}

// The fixture starts without a file, so whether one exists after closing tells whether closing
// saved.
void TestSettings::closingSavesOnlyWhenAsked()
{
    QFETCH(bool, saveOnExit);

    Fixture f;
    f.settings().setSavesSettingsOnExit(saveOnExit);
    // close() delivers the close event before it returns, so the file can be checked at once
    // without waiting.
    f.window().close();
    QCOMPARE(QFile::exists(f.path), saveOnExit);
    if (saveOnExit)
        QCOMPARE(f.item(u"退出自动保存设置"_s, u"退出自动保存设置"_s), u"真"_s);
}

// Follows the value both ways: from the model to the list, and from a key press in the list back
// to the model. Neither way may write the file.
void TestSettings::decimalPlacesFollowTheUsersChoice()
{
    Fixture f;
    QComboBox *list = f.window().settingsView().decimalPlacesList();
    // Without a settings file the first entry applies, index 0, which means 1 place.
    QCOMPARE(f.settings().decimalPlaces(), 1);
    f.settings().setDecimalPlacesIndex(5);
    QCOMPARE(getListText(list), u"6"_s); // the list shows the model
    // Moves from index 5 to 6, whose text is "7". A key press goes through the same handling as a
    // user's choice, unlike a call on the model.
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(getListText(list), u"7"_s);
    QCOMPARE(f.settings().decimalPlaces(), 7);
    QVERIFY(!QFile::exists(f.path));
}

// Ticks and unticks the box and checks that the window stays visible and keeps its native handle
// both times.
void TestSettings::alwaysOnTopKeepsTheWindow()
{
    Fixture f;
    MainWindow &w = f.window();
    // Noted before the first click. A re-created native window would have another id, even if it
    // looked the same.
    const WId native = w.winId();

    w.settingsView().alwaysOnTopBox()->click();
    QVERIFY(onTop(w));
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), native); // changed in place, not re-created
    // The click must leave the keyboard focus in the expression box, so that typing can go on.
    QCOMPARE(w.focusWidget(), w.expressionBox());

    w.settingsView().alwaysOnTopBox()->click();
    QVERIFY(!onTop(w));
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), native);
}

// The rows give the state before the click, the box to click, and the state and clipboard expected
// after it. The sentinel as expected clipboard means that the click must copy nothing.
void TestSettings::autoCopyBoxesExcludeEachOther_data()
{
    QTest::addColumn<bool>("clickFormulaBox"); // 选择框7, else 选择框3
    QTest::addColumn<QString>("lastResult");
    QTest::addColumn<bool>("resultBefore");
    QTest::addColumn<bool>("formulaBefore");
    QTest::addColumn<bool>("resultAfter");
    QTest::addColumn<bool>("formulaAfter");
    QTest::addColumn<QString>("clipboard");

    QTest::newRow("ticking 3 unticks 7 and copies the result")
        << false << u"3.33"_s << false << true << true << false << u"3.33"_s;
    // Both boxes copy the same text when ticked: here too the clipboard gets 3.33, the result, and
    // not the formula.
    QTest::newRow("ticking 7 unticks 3 and copies the result alone")
        << true << u"3.33"_s << true << false << false << true << u"3.33"_s;
    // Expects an empty clipboard text and not the sentinel: the copy takes place even when there
    // is no result yet.
    QTest::newRow("ticking before any evaluation copies the empty text")
        << false << QString() << false << false << true << false << QString();
    QTest::newRow("unticking 3 does nothing else")
        << false << u"3.33"_s << true << false << false << false << sentinel;
    QTest::newRow("unticking 7 does nothing else")
        << true << u"3.33"_s << false << true << false << false << sentinel;
}

void TestSettings::autoCopyBoxesExcludeEachOther()
{
    QFETCH(bool, clickFormulaBox);
    QFETCH(QString, lastResult);
    QFETCH(bool, resultBefore);
    QFETCH(bool, formulaBefore);
    QFETCH(bool, resultAfter);
    QFETCH(bool, formulaAfter);
    QFETCH(QString, clipboard);

    Fixture f;
    MainWindow &w = f.window();
    // Hands the result over directly, so the test does not depend on an evaluation.
    w.expressionBox()->showResult(QString(), lastResult, lastResult);
    f.settings().setCopiesResult(resultBefore);
    f.settings().setCopiesFormula(formulaBefore);
    // Set after the boxes have been primed and right before the click, so that what the clipboard
    // holds at the end can come from the click alone.
    QGuiApplication::clipboard()->setText(sentinel);

    (clickFormulaBox ? w.settingsView().copyFormulaBox() : w.settingsView().copyResultBox())
        ->click();
    // One box was clicked but both are checked, since ticking one must untick the other.
    QCOMPARE(getChecked(w.settingsView().copyResultBox()), resultAfter);
    QCOMPARE(getChecked(w.settingsView().copyFormulaBox()), formulaAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

// The start index and the key together pick the skin: Down goes one entry on, End to the last,
// index 3, and Home to the first. In each row the key must really move the list, since choosing
// the same entry again is no change.
void TestSettings::skinChoiceIsWrittenAtOnce_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("file");

    QTest::newRow("蓝") << 0 << int(Qt::Key_Down)
                        << u"组合框2现行选中项=1\r\n皮肤文件=qq2008.she"_s;
    QTest::newRow("银") << 1 << int(Qt::Key_Down) << u"组合框2现行选中项=2\r\n皮肤文件=skinh.she"_s;
    QTest::newRow("暗") << 0 << int(Qt::Key_End) << u"组合框2现行选中项=3\r\n皮肤文件=dark.she"_s;
    // Having no skin is stored as the word 无, not as an empty value.
    QTest::newRow("无") << 2 << int(Qt::Key_Home) << u"组合框2现行选中项=0\r\n皮肤文件=无"_s;
}

void TestSettings::skinChoiceIsWrittenAtOnce()
{
    QFETCH(int, startIndex);
    QFETCH(int, key);
    QFETCH(QString, file);

    Fixture f;
    f.settings().setSkinIndex(startIndex);
    // Setting the index through the model must write nothing; the write belongs to the user's
    // choice in the list.
    QVERIFY(!QFile::exists(f.path));
    QTest::keyClick(f.window().settingsView().skinList(), Qt::Key(key));
    // Compares the whole file: a skin choice writes its own section and none of the other
    // settings.
    QCOMPARE(f.fileText(), u"[皮肤文件]\r\n"_s + file + u"\r\n"_s);
}

// The primed values are what the dialog must be opened with, as read from the file and before any
// fallback: a missing size stays 0 here.
void TestSettings::fontDialogCancelChangesNothing_data()
{
    QTest::addColumn<QString>("settings"); // null: no file
    QTest::addColumn<int>("primedSize");
    QTest::addColumn<QString>("primedFace");
    QTest::addColumn<QColor>("primedColour");

    // A missing colour reads as 0, black; one outside three bytes is no colour.
    QTest::newRow("no settings file") << QString() << 0 << QString() << black;
    // 255 is 0x0000FF, and the lowest byte is red.
    QTest::newRow("font items stored")
        << u"[字体设置]\r\n文字大小=18\r\n文字字体=Foo\r\n文字颜色=255\r\n"_s << 18 << u"Foo"_s
        << red;
    // 16777216 is 0x1000000, one more than the largest three-byte value. The invalid colour must
    // leave size and face untouched.
    QTest::newRow("colour out of range")
        << u"[字体设置]\r\n文字大小=18\r\n文字字体=Foo\r\n文字颜色=16777216\r\n"_s << 18 << u"Foo"_s
        << QColor();
}

void TestSettings::fontDialogCancelChangesNothing()
{
    QFETCH(QString, settings);
    QFETCH(int, primedSize);
    QFETCH(QString, primedFace);
    QFETCH(QColor, primedColour);

    Fixture f(settings);
    MainWindow &w = f.window();
    const FontChoice shown{10, u"DejaVu Sans"_s, blue}; // differs from the file: not primed
    setHistoryFont(w, shown);
    // Taken after the history font was changed and before the click, so the later comparison
    // covers the dialog alone.
    const QByteArray before = testfiles::readBytes(f.path);
    // The empty answer plays the user pressing Cancel.
    ScriptedFontChooser *chooser = scriptFontDialog(f.app(), std::nullopt);

    w.settingsView().fontButton()->click();
    // Must come before the dereference below: QVERIFY leaves the test if the dialog was never
    // asked for, where reading the empty optional would be undefined behaviour.
    QVERIFY(chooser->primed);
    QCOMPARE(*chooser->primed, (FontChoice{primedSize, primedFace, primedColour}));
    QCOMPARE(historyFont(w), shown);
    // Tells a missing file from an empty one, which a comparison of contents alone might not.
    QCOMPARE(QFile::exists(f.path), !settings.isNull());
    QCOMPARE(testfiles::readBytes(f.path), before);
}

// A confirmed choice must reach both the history box and the file. The comment line and the [显示键盘]
// section are there to show that the rest of the file is kept.
void TestSettings::fontDialogOkAppliesAndWrites()
{
    Fixture f(u"[字体设置]\r\n; chosen in the dialog\r\n文字大小=18\r\n文字字体=Foo\r\n"
              u"文字颜色=255\r\n[显示键盘]\r\n显示键盘=0\r\n"_s);
    MainWindow &w = f.window();
    const FontChoice chosen{16, u"DejaVu Serif"_s, blue};
    // The returned pointer is not needed, as this test does not look at the primed values.
    scriptFontDialog(f.app(), chosen);

    w.settingsView().fontButton()->click();
    QCOMPARE(historyFont(w), chosen);
    // The three values change in their old places while the other lines stay as they were. Blue is
    // written as 16711680, that is 0xFF0000 in 0x00BBGGRR order.
    QCOMPARE(f.fileText(),
             u"[字体设置]\r\n; chosen in the dialog\r\n文字大小=16\r\n"
             u"文字字体=DejaVu Serif\r\n文字颜色=16711680\r\n[显示键盘]\r\n显示键盘=0\r\n"_s);
}

// Size and colour have an expected shown value of their own because the dialog may replace them;
// the face must come back as given.
void TestSettings::fontDialogPriming_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<int>("shownSize");
    QTest::addColumn<QColor>("shownColour");

    QTest::newRow("stored values") << 18 << u"DejaVu Sans"_s << red << 18 << red;
    // 200 is still accepted while 201 below is not, so these two rows mark the upper limit of the
    // size. A face that is not installed is kept by name.
    QTest::newRow("face not installed") << 200 << u"宋体"_s << white << 200 << white;
    QTest::newRow("empty file") << 0 << QString() << black << Settings::designedFontSize << black;
    // The size falls back to the designed one and the invalid colour to black, independently of
    // the face, which stays "Foo".
    QTest::newRow("out of range") << 201 << u"Foo"_s << QColor() << Settings::designedFontSize
                                  << black;
}

void TestSettings::fontDialogPriming()
{
    QFETCH(int, size);
    QFETCH(QString, face);
    QFETCH(QColor, colour);
    QFETCH(int, shownSize);
    QFETCH(QColor, shownColour);

    // The dialog is built but not opened; choice() is read straight away and so gives what it
    // would return if the user changed nothing.
    const FontDialog dialog({size, face, colour});
    const FontChoice shown = dialog.choice();
    QVERIFY2(shown == (FontChoice{shownSize, face, shownColour}), describe(shown));
}

// The tests drive real widgets, which need the full application object that QTEST_MAIN creates.
// The moc include below is required because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
