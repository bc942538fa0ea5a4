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
#include <QScreen>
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
    QString path = filePath(testfiles::settingsName);

    explicit Fixture(const QString &settings = {}, Start start = Start::Now)
        : RunningProgram(settings.isNull()
                             ? Files{}
                             : Files{{testfiles::settingsName, testfiles::gb18030(settings)}},
                         start)
    {}
    QString fileText() const { return filecodec::decode(testfiles::readBytes(path)); }
    QString item(const QString &section, const QString &key) const
    {
        return inifile::readItem(path, section, key);
    }
};

// Answers the font dialog as a user would, and records what it was primed with.
struct ScriptedFontChooser : FontChooser
{
    std::optional<FontChoice> answer;
    std::optional<FontChoice> primed;

    std::optional<FontChoice> choose(QWidget *, const FontChoice &primedChoice) override
    {
        primed = primedChoice;
        return answer;
    }
};

ScriptedFontChooser *scriptFontDialog(Application &app, std::optional<FontChoice> answer)
{
    auto chooser = std::make_unique<ScriptedFontChooser>();
    chooser->answer = std::move(answer);
    ScriptedFontChooser *raw = chooser.get();
    app.settingsPage().setFontChooser(std::move(chooser));
    return raw;
}

FontChoice historyFont(const MainWindow &window)
{
    const QPlainTextEdit *box = window.historyBox();
    return {getFontSize(box), getFontFace(box), getTextColour(box)};
}

void setHistoryFont(MainWindow &window, const FontChoice &font)
{
    setFontSize(window.historyBox(), font.size);
    setFontFace(window.historyBox(), font.face);
    setTextColour(window.historyBox(), font.colour);
}

QByteArray describe(const FontChoice &font)
{
    return QByteArray::number(font.size) + ' ' + font.face.toUtf8() + ' ' +
           QByteArray::number(font.colour, 16);
}

bool onTop(const QWidget &window)
{
    return window.windowHandle()->flags().testFlag(Qt::WindowStaysOnTopHint);
}

const QString sentinel = u"clipboard before"_s;

} // namespace

class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { setUpApplicationLook(); }

    void freshFileHoldsExactlyTheItems_data();
    void freshFileHoldsExactlyTheItems();
    void stalePositionSurvivesUntickedSave();
    void loadAppliesEveryItem();
    void onlyTrueTicks_data();
    void onlyTrueTicks();
    void positionRule_data();
    void positionRule();
    void unusableFontValuesKeepTheDesignedFont_data();
    void unusableFontValuesKeepTheDesignedFont();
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

void TestSettings::freshFileHoldsExactlyTheItems_data()
{
    QTest::addColumn<bool>("savePosition");
    QTest::addColumn<QString>("positionLines");

    QTest::newRow("position not remembered") << false << QString();
    QTest::newRow("position remembered") << true << u"窗口左边=120\r\n窗口顶边=130\r\n"_s;
}

void TestSettings::freshFileHoldsExactlyTheItems()
{
    QFETCH(bool, savePosition);
    QFETCH(QString, positionLines);

    Fixture f;
    QVERIFY2(!QFile::exists(f.path), "starting up wrote a settings file");
    MainWindow &w = f.window();
    setListIndex(w.settingsView().decimalPlacesList(), 2);
    setChecked(w.settingsView().alwaysOnTopBox(), true);
    setChecked(w.settingsView().copyFormulaBox(), true);
    setChecked(w.settingsView().savePositionBox(), savePosition);
    setChecked(w.settingsView().saveSettingsOnExitBox(), true);
    setChecked(w.settingsView().groupDigitsBox(), true);
    setHistoryFont(w, {12, u"DejaVu Sans"_s, red});
    setListIndex(w.settingsView().skinList(), 2);
    moveControl(&w, 120, 130);
    w.settingsView().saveSettingsButton()->click();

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
    QCOMPARE(testfiles::readBytes(f.path), testfiles::gb18030(expected)); // GBK bytes
}

void TestSettings::stalePositionSurvivesUntickedSave()
{
    QTemporaryDir dir;
    {
        RunningProgram first = RunningProgram::in(dir.path());
        MainWindow &w = first.window();
        setChecked(w.settingsView().savePositionBox(), true);
        moveControl(&w, 120, 130);
        saveSettings(w, first.state());
        setChecked(w.settingsView().savePositionBox(), false);
        moveControl(&w, 200, 210);
        saveSettings(w, first.state());
        const QString path = first.state().settingsFile.path;
        QCOMPARE(inifile::readItem(path, u"保存窗口位置"_s, u"保存窗口位置"_s), u"假"_s);
        QCOMPARE(inifile::readItem(path, u"保存窗口位置"_s, u"窗口左边"_s), u"120"_s);
        QCOMPARE(inifile::readItem(path, u"保存窗口位置"_s, u"窗口顶边"_s), u"130"_s);
    }
    RunningProgram again = RunningProgram::in(dir.path());
    QVERIFY(!getChecked(again.window().settingsView().savePositionBox()));
    const Bounds bounds = getBounds(&again.window());
    QCOMPARE(bounds.left, 120);
    QCOMPARE(bounds.top, 130);
}

void TestSettings::loadAppliesEveryItem()
{
    // Written by hand: other spacing and letter case, a comment, an unknown section.
    Fixture f(u"; written by hand\r\n"
              u"[保留位数]\r\n保留位数 = 4\r\n"
              u"[总在最前]\r\n总在最前=真\r\n"
              u"[自动复制结果]\r\n自动复制结果=真\r\n自动复制算式=假\r\n"
              u"[保存窗口位置]\r\n保存窗口位置=真\r\n窗口左边=150\r\n窗口顶边=160\r\n"
              u"[退出自动保存设置]\r\n退出自动保存设置=真\r\n"
              u"[退出自动保存记录]\r\n退出自动保存记录=真\r\n"
              u"[千位分隔]\r\n千位分隔=真\r\n"
              u"[其他]\r\n文字大小=30\r\n"
              u"[字体设置]\r\n文字大小=20\r\n文字字体=DejaVu Serif\r\n文字颜色=16711680\r\n"
              u"[显示键盘]\r\n显示键盘=7\r\n"
              u"[皮肤文件]\r\n组合框2现行选中项=1\r\n皮肤文件=qq2008.she\r\n"_s);
    MainWindow &w = f.window();

    QCOMPARE(getListIndex(w.settingsView().decimalPlacesList()), 4);
    QCOMPARE(f.state().decimalPlaces, 5); // the list's text, "5"
    QVERIFY(getChecked(w.settingsView().alwaysOnTopBox()));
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
    QCOMPARE(historyFont(w), (FontChoice{20, u"DejaVu Serif"_s, blue}));
    QCOMPARE(f.state().keypadShown, 7);
    QCOMPARE(getListIndex(w.settingsView().skinList()), 1);
    QCOMPARE(f.state().skinFile, u"qq2008.she"_s);
    QVERIFY(getChecked(w.settingsView().autoClearBox())); // never loaded
}

void TestSettings::onlyTrueTicks_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("ticked");

    QTest::newRow("真") << u"真"_s << true;
    QTest::newRow("真 between blanks") << u"  真 "_s << true;
    QTest::newRow("假") << u"假"_s << false;
    QTest::newRow("1") << u"1"_s << false;
    QTest::newRow("true") << u"true"_s << false;
    QTest::newRow("empty") << QString() << false;
    QTest::newRow("真 followed by more") << u"真的"_s << false;
}

void TestSettings::onlyTrueTicks()
{
    QFETCH(QString, value);
    QFETCH(bool, ticked);

    const QString flags[][2] = {
        {u"总在最前"_s, u"总在最前"_s},
        {u"自动复制结果"_s, u"自动复制结果"_s},
        {u"自动复制结果"_s, u"自动复制算式"_s},
        {u"保存窗口位置"_s, u"保存窗口位置"_s},
        {u"退出自动保存设置"_s, u"退出自动保存设置"_s},
        {u"退出自动保存记录"_s, u"退出自动保存记录"_s},
        {u"千位分隔"_s, u"千位分隔"_s},
    };
    Fixture f({}, Fixture::Start::Later);
    for (const auto &[section, key] : flags)
        QVERIFY(inifile::writeItem(f.path, section, key, value));
    f.start();

    MainWindow &w = f.window();
    const QCheckBox *boxes[] = {
        w.settingsView().alwaysOnTopBox(),        w.settingsView().copyResultBox(),
        w.settingsView().copyFormulaBox(),        w.settingsView().savePositionBox(),
        w.settingsView().saveSettingsOnExitBox(), w.settingsView().saveRecordsOnExitBox(),
        w.settingsView().groupDigitsBox()};
    for (const QCheckBox *box : boxes)
        QVERIFY2(getChecked(box) == ticked, qPrintable(box->objectName()));
    QCOMPARE(onTop(w), ticked);
}

void TestSettings::positionRule_data()
{
    QTest::addColumn<QString>("left");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("moves");

    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    const QString w = QString::number(screen.width());
    const QString h = QString::number(screen.height());
    const QString wBelow = QString::number(screen.width() - 1);
    const QString hBelow = QString::number(screen.height() - 1);

    QTest::newRow("just inside, top left") << u"1"_s << u"1"_s << true;
    QTest::newRow("just inside, bottom right") << wBelow << hBelow << true;
    QTest::newRow("left 0") << u"0"_s << u"100"_s << false;
    QTest::newRow("top 0") << u"100"_s << u"0"_s << false;
    QTest::newRow("left at screen width") << w << u"100"_s << false;
    QTest::newRow("top at screen height") << u"100"_s << h << false;
    QTest::newRow("negative left") << u"-20"_s << u"100"_s << false;
    QTest::newRow("left beyond int") << u"99999999999"_s << u"100"_s << false;
    QTest::newRow("top not a number") << u"100"_s << u"abc"_s << false;
    QTest::newRow("missing") << QString() << QString() << false;
}

void TestSettings::positionRule()
{
    QFETCH(QString, left);
    QFETCH(QString, top);
    QFETCH(bool, moves);

    // The rule holds whether or not the position is to be remembered.
    Fixture f(u"[保存窗口位置]\r\n保存窗口位置=假\r\n窗口左边="_s + left + u"\r\n窗口顶边="_s +
              top + u"\r\n"_s);
    const Bounds bounds = getBounds(&f.window());
    QCOMPARE(bounds.left, moves ? left.toInt() : 50);
    QCOMPARE(bounds.top, moves ? top.toInt() : 50);
}

void TestSettings::unusableFontValuesKeepTheDesignedFont_data()
{
    QTest::addColumn<QString>("size");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<int>("expectedSize");
    QTest::addColumn<int>("expectedColour");

    // The history box is designed with characters 19 pixels high: 14 points at 96 dots per inch.
    constexpr int designedSize = 14;
    QTest::newRow("smallest and black") << u"1"_s << u"0"_s << 1 << black;
    QTest::newRow("largest and white") << u"200"_s << u"16777215"_s << 200 << white;
    QTest::newRow("zero and negative") << u"0"_s << u"-1"_s << designedSize << black;
    QTest::newRow("too large") << u"201"_s << u"16777216"_s << designedSize << black;
    QTest::newRow("beyond double") << u"1e999"_s << u"-1e999"_s << designedSize << black;
    QTest::newRow("not numbers") << u"big"_s << u"red"_s << designedSize << black;
}

void TestSettings::unusableFontValuesKeepTheDesignedFont()
{
    QFETCH(QString, size);
    QFETCH(QString, colour);
    QFETCH(int, expectedSize);
    QFETCH(int, expectedColour);

    Fixture f(u"[字体设置]\r\n文字大小="_s + size + u"\r\n文字颜色="_s + colour + u"\r\n"_s);
    QCOMPARE(getFontSize(f.window().historyBox()), expectedSize);
    QCOMPARE(getTextColour(f.window().historyBox()), expectedColour);
}

void TestSettings::closingSavesOnlyWhenAsked_data()
{
    QTest::addColumn<bool>("saveOnExit");
    QTest::newRow("退出自动保存设置 ticked") << true;
    QTest::newRow("退出自动保存设置 unticked") << false;
}

void TestSettings::closingSavesOnlyWhenAsked()
{
    QFETCH(bool, saveOnExit);

    Fixture f;
    setChecked(f.window().settingsView().saveSettingsOnExitBox(), saveOnExit);
    f.window().close();
    QCOMPARE(QFile::exists(f.path), saveOnExit);
    if (saveOnExit)
        QCOMPARE(f.item(u"退出自动保存设置"_s, u"退出自动保存设置"_s), u"真"_s);
}

void TestSettings::decimalPlacesFollowTheUsersChoice()
{
    Fixture f;
    QComboBox *list = f.window().settingsView().decimalPlacesList();
    QCOMPARE(f.state().decimalPlaces, 1);
    setListIndex(list, 5); // from code: no handler runs
    QCOMPARE(f.state().decimalPlaces, 1);
    QTest::keyClick(list, Qt::Key_Down);
    QCOMPARE(getListText(list), u"7"_s);
    QCOMPARE(f.state().decimalPlaces, 7);
    QVERIFY(!QFile::exists(f.path));
}

void TestSettings::alwaysOnTopKeepsTheWindow()
{
    Fixture f;
    MainWindow &w = f.window();
    const WId native = w.winId();

    w.settingsView().alwaysOnTopBox()->click();
    QVERIFY(onTop(w));
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), native); // changed in place, not re-created
    QCOMPARE(w.focusWidget(), w.expressionBox());

    w.settingsView().alwaysOnTopBox()->click();
    QVERIFY(!onTop(w));
    QVERIFY(w.isVisible());
    QCOMPARE(w.winId(), native);
}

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
    QTest::newRow("ticking 7 unticks 3 and copies the result alone")
        << true << u"3.33"_s << true << false << false << true << u"3.33"_s;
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
    w.expressionBox()->showResult(QString(), lastResult, lastResult);
    setChecked(w.settingsView().copyResultBox(), resultBefore);
    setChecked(w.settingsView().copyFormulaBox(), formulaBefore);
    QGuiApplication::clipboard()->setText(sentinel);

    (clickFormulaBox ? w.settingsView().copyFormulaBox() : w.settingsView().copyResultBox())
        ->click();
    QCOMPARE(getChecked(w.settingsView().copyResultBox()), resultAfter);
    QCOMPARE(getChecked(w.settingsView().copyFormulaBox()), formulaAfter);
    QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
}

void TestSettings::skinChoiceIsWrittenAtOnce_data()
{
    QTest::addColumn<int>("startIndex");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("file");

    QTest::newRow("蓝") << 0 << int(Qt::Key_Down)
                        << u"组合框2现行选中项=1\r\n皮肤文件=qq2008.she"_s;
    QTest::newRow("银") << 0 << int(Qt::Key_End) << u"组合框2现行选中项=2\r\n皮肤文件=skinh.she"_s;
    QTest::newRow("无") << 2 << int(Qt::Key_Home) << u"组合框2现行选中项=0\r\n皮肤文件=无"_s;
}

void TestSettings::skinChoiceIsWrittenAtOnce()
{
    QFETCH(int, startIndex);
    QFETCH(int, key);
    QFETCH(QString, file);

    Fixture f;
    setListIndex(f.window().settingsView().skinList(), startIndex);
    QVERIFY(!QFile::exists(f.path));
    QTest::keyClick(f.window().settingsView().skinList(), Qt::Key(key));
    QCOMPARE(f.fileText(), u"[皮肤文件]\r\n"_s + file + u"\r\n"_s);
}

void TestSettings::fontDialogCancelChangesNothing_data()
{
    QTest::addColumn<QString>("settings"); // null: no file
    QTest::addColumn<int>("primedSize");
    QTest::addColumn<QString>("primedFace");
    QTest::addColumn<int>("primedColour");

    QTest::newRow("no settings file") << QString() << 0 << QString() << 0;
    QTest::newRow("font items stored")
        << u"[字体设置]\r\n文字大小=18\r\n文字字体=Foo\r\n文字颜色=255\r\n"_s << 18 << u"Foo"_s
        << 255;
}

void TestSettings::fontDialogCancelChangesNothing()
{
    QFETCH(QString, settings);
    QFETCH(int, primedSize);
    QFETCH(QString, primedFace);
    QFETCH(int, primedColour);

    Fixture f(settings);
    MainWindow &w = f.window();
    const FontChoice shown{10, u"DejaVu Sans"_s, blue}; // differs from the file: not primed
    setHistoryFont(w, shown);
    const QByteArray before = testfiles::readBytes(f.path);
    ScriptedFontChooser *chooser = scriptFontDialog(f.app(), std::nullopt);

    w.settingsView().fontButton()->click();
    QVERIFY(chooser->primed);
    QCOMPARE(*chooser->primed, (FontChoice{primedSize, primedFace, primedColour}));
    QCOMPARE(historyFont(w), shown);
    QCOMPARE(QFile::exists(f.path), !settings.isNull());
    QCOMPARE(testfiles::readBytes(f.path), before);
}

void TestSettings::fontDialogOkAppliesAndWrites()
{
    Fixture f(u"[字体设置]\r\n; chosen in the dialog\r\n文字大小=18\r\n文字字体=Foo\r\n"
              u"文字颜色=255\r\n[显示键盘]\r\n显示键盘=0\r\n"_s);
    MainWindow &w = f.window();
    const FontChoice chosen{16, u"DejaVu Serif"_s, blue};
    scriptFontDialog(f.app(), chosen);

    w.settingsView().fontButton()->click();
    QCOMPARE(historyFont(w), chosen);
    QCOMPARE(f.fileText(),
             u"[字体设置]\r\n; chosen in the dialog\r\n文字大小=16\r\n"
             u"文字字体=DejaVu Serif\r\n文字颜色=16711680\r\n[显示键盘]\r\n显示键盘=0\r\n"_s);
}

void TestSettings::fontDialogPriming_data()
{
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("colour");
    QTest::addColumn<int>("shownSize");
    QTest::addColumn<int>("shownColour");

    QTest::newRow("stored values") << 18 << u"DejaVu Sans"_s << 255 << 18 << 255;
    QTest::newRow("face not installed") << 200 << u"宋体"_s << white << 200 << white;
    QTest::newRow("empty file") << 0 << QString() << 0 << designedFontSize << black;
    QTest::newRow("out of range") << 201 << u"Foo"_s << -1 << designedFontSize << black;
}

void TestSettings::fontDialogPriming()
{
    QFETCH(int, size);
    QFETCH(QString, face);
    QFETCH(int, colour);
    QFETCH(int, shownSize);
    QFETCH(int, shownColour);

    const FontDialog dialog({size, face, colour});
    const FontChoice shown = dialog.choice();
    QVERIFY2(shown == (FontChoice{shownSize, face, shownColour}), describe(shown));
}

QTEST_MAIN(TestSettings)
#include "tst_settings.moc"
