// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "mainwindow.h"

#include "appstate.h"
#include "controls.h"
#include "controltable.h"
#include "expressionentry.h"
#include "history.h"
#include "settings.h"
#include "skin.h"
#include "tabcontrol.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFont>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolBar>

namespace {

using controltable::ClickFocus;
using controltable::Kind;
using controltable::onWindow;
using controltable::text;
using Controls = MainWindowControls;

// Fixes the struct to MainWindowControls, so that a row names only the member its control belongs
// to. The `auto` parameter lets one template take pointers to members of different types, such as
// the tab control, a button or a list.
template <auto member>
constexpr controltable::Make<Controls> keep = controltable::keep<Controls, member>;
// For the two labels of the settings page: they have no member in MainWindowControls, so the code
// below has no pointer to reach them by once they are built.
constexpr controltable::Make<Controls> unkept = nullptr;

// Fills the font's place in a row that goes on to give a last text after it. Rows are initialised
// by position, so that text can't be given without a font before it.
constexpr controltable::Font inherited{};
constexpr controltable::Font expressionFont{19, true};
constexpr controltable::Font historyFont{19};
constexpr controltable::Font helpFont{12};

// A row's four numbers are left, top, width and height: 按钮1 starts at 2 and is 59 wide, so it ends
// at 61, and 按钮2 starts at 63. The number after the kind is the page, counted from 0 in the order
// of the captions in the first row; toolbarRows uses the same numbers, so moving a page means
// changing both tables. For the boxes, the tab control, the toolbar and the rule, layoutMainWindow
// later replaces the left and the width given here.
constexpr controltable::Row<Controls> controlTable[] = {
    {u"选择夹1", keep<&Controls::tabs>, Kind::Tabs, onWindow, u"计算|设置|帮助|键盘", 0, 0, 424,
     336},
    // Page 0, "计算"
    {u"编辑框1", keep<&Controls::expressionBox>, Kind::LineEdit, 0, u"", 0, 21, 304, 32,
     expressionFont, u"计算框"},
    {u"按钮1", keep<&Controls::lastResultButton>, Kind::Button, 0, u"上次结果", 2, 55, 59, 24},
    {u"按钮2", keep<&Controls::cacheButton>, Kind::Button, 0, u"缓存", 63, 55, 34, 24},
    {u"编辑框3", keep<&Controls::cacheBox>, Kind::LineEdit, 0, u"", 99, 55, 78, 24, inherited,
     u"缓存框"},
    {u"按钮3", keep<&Controls::insertCachedButton>, Kind::Button, 0, u"↑", 178, 55, 21, 24},
    {u"按钮4", keep<&Controls::clearButton>, Kind::Button, 0, u"C", 201, 55, 28, 24},
    {u"按钮5", keep<&Controls::clearHistoryButton>, Kind::Button, 0, u"清空", 229, 55, 35, 24},
    {u"按钮6", keep<&Controls::saveRecordsButton>, Kind::Button, 0, u"保存", 265, 55, 37, 24},
    {u"编辑框2", keep<&Controls::historyBox>, Kind::TextBox, 0, u"", 0, 81, 304, 218, historyFont,
     u"计算记录"},
    // Page 1, "设置"
    {u"组合框1", keep<&Controls::decimalPlacesList>, Kind::List, 1, u"", 104, 45, 38, 20, inherited,
     u"保留位数"},
    {u"标签2", unkept, Kind::Label, 1, u"保留位数", 149, 45, 51, 20},
    {u"选择框2", keep<&Controls::autoClearBox>, Kind::CheckBox, 1, u"自动清除", 8, 48, 75, 16},
    {u"组合框2", keep<&Controls::skinList>, Kind::List, 1, u"", 104, 70, 48, 20, inherited,
     u"皮肤(重启生效)"},
    {u"标签1", unkept, Kind::Label, 1, u"皮肤(重启生效)", 160, 70, 88, 20},
    {u"选择框1", keep<&Controls::alwaysOnTopBox>, Kind::CheckBox, 1, u"总在最前", 104, 94, 72, 24},
    {u"选择框3", keep<&Controls::copyResultBox>, Kind::CheckBox, 1, u"自动复制结果", 104, 120, 96,
     24},
    {u"选择框7", keep<&Controls::copyFormulaBox>, Kind::CheckBox, 1, u"自动复制算式", 205, 120, 96,
     24},
    {u"选择框8", keep<&Controls::groupDigitsBox>, Kind::CheckBox, 1, u"千位分隔", 205, 94, 72, 24},
    {u"选择框4", keep<&Controls::savePositionBox>, Kind::CheckBox, 1, u"保存窗口位置", 104, 146, 96,
     24},
    {u"选择框6", keep<&Controls::saveRecordsOnExitBox>, Kind::CheckBox, 1, u"退出自动保存记录", 104,
     172, 116, 24},
    {u"选择框5", keep<&Controls::saveSettingsOnExitBox>, Kind::CheckBox, 1, u"退出自动保存设置",
     104, 198, 120, 24},
    {u"字体设置按钮", keep<&Controls::fontButton>, Kind::Button, 1, u"记录窗口字体设置", 104, 224,
     108, 24},
    {u"保存按钮", keep<&Controls::saveSettingsButton>, Kind::Button, 1, u"保存设置", 104, 254, 72,
     27},
    // Page 2, "帮助"
    {u"编辑框4", keep<&Controls::helpBox>, Kind::ReadOnlyTextBox, 2, u"", 2, 22, 304, 266, helpFont,
     u"帮助"},
    // Over the tab control: a line under the title, and the toolbar over the row of page tabs.
    {u"按钮7", keep<&Controls::rule>, Kind::Rule, onWindow, u"", 0, 19, 312, 3},
    {u"工具条1", keep<&Controls::toolbar>, Kind::Toolbar, onWindow, u"", 0, 26, 328, 20},
};

// The toolbar's items, left to right, separated by lines. Each one but the keypad's shows a
// page and may give the focus to a control on it.
struct ToolbarRow
{
    MainWindow::ToolbarItem item;
    const char16_t *caption;
    int page;                            // -1: no page
    // A function and not a pointer to the control, because the table is a constant while the
    // controls exist only once createControls has built them; it is called with the window's
    // controls at the moment of the click.
    QWidget *(*focus)(const Controls &); // the control given the focus, or nullptr
};

// The order here is only the order on the toolbar. A click is matched by `item`, so rows can
// change places without changing what they do, as long as an item has one row.
constexpr ToolbarRow toolbarRows[] = {
    {MainWindow::ToolbarItem::Calculation, u"计算   ", 0,
     [](const Controls &controls) -> QWidget * { return controls.expressionBox; }},
    {MainWindow::ToolbarItem::Settings, u"设置   ", 1,
     [](const Controls &controls) -> QWidget * { return controls.decimalPlacesList; }},
    {MainWindow::ToolbarItem::Help, u"帮助   ", 2, nullptr},
    {MainWindow::ToolbarItem::Keypad, u"键盘   ", -1, nullptr},
};

constexpr int designedLeft = 50;
constexpr int designedTop = 50;
constexpr int designedWidth = 312;
constexpr int designedHeight = 330;

// Shown as plain text, so nothing in it is read as markup. Neighbouring literals join into one
// string: a literal without \r\n at its end runs on into the next, and a new paragraph needs its
// own \r\n. The worked examples describe what the calculator answers, so a change to its rules has
// to be carried over here.
const char16_t helpText[] =
    u"1.2更新：\r\n"
    u"1、解决计算器超出屏幕无法显示问题。\r\n"
    u"2、增加自动复制算式选项。\r\n"
    u"3、增加del键清除计算框内容。\r\n"
    u"\r\n"
    u"特色功能：\r\n"
    u"1、支持+、-、*、/、() 的表达式计算。\r\n"
    u"2、输入表达式，回车计算。结果红字显示，如再输入数字结果自动清除，"
    u"输入符号结果保留，回车可直接清除结果，符合使用习惯，方便快速。\r\n"
    u"3、上下框均可计算，随心所欲。\r\n"
    u"4、历史记录、保存功能。\r\n"
    u"5、带数字键盘，键盘窗口能随意移动、关闭，方便笔记本用户使用。\r\n"
    u"6、支持换肤，更多皮肤陆续提供。\r\n"
    u"7、拥有保留位数、自动复制结果、保存窗口位置等设置选项。\r\n"
    u"8、绿色软件，无需安装，随意复制，直接运行。\r\n"
    u"9、还有一些没有写的特色功能，就等待你自己去发现了。\r\n"
    u"\r\n"
    u"缺点：\r\n"
    u"不支持16进制、8进制、2进制、弧度及梯度等科学计算。\r\n"
    u"\r\n"
    u"免责声明：\r\n"
    u"\r\n"
    u"3、本程序初出江湖，可能存在bug。如发现bug，欢迎举报，重奖xxx￥。"
    u"作者对您使用本程序过程中出现的任何问题不负法律责任，只负道德责任。\r\n"
    u"\r\n"
    // Our own block: what the expression language offers beyond the lines above, and credits
    u"表达式还可写乘方 2^10、平方 3²、立方 2³、开方 sqrt(2) 或 √2，以及角度制的 "
    u"sin、cos、tan、cot，"
    u"如 √(16)+sin(30)。\r\n"
    u"还可写百分数 100+20%、阶乘 5!、π、对数 lg、ln、log10(100)、log2(8)，"
    u"反三角 arcsin、arccos、arctan，绝对值 abs 与立方根 ∛-8；函数也可直接作用于 π，如 √π、sin π；"
    u"角度后可写 °，如 sin 30°。\r\n"
    u"最小、最大与舍入：min(3,1,2) 得 1，max(0,3000-5000) 得 0，round(2.675,2) 得 2.68"
    u"（四舍五入，round(x) 舍入到整数）；括号里的逗号分隔参数，金额在这里不写千位分隔。"
    u"一行最后一步是 round(x,n) 时，结果按它的 n 位小数显示，不受保留位数限制："
    u"保留 1 位时 round(2.675,2) 仍得 2.68，round(2.675,2)+0 则得 2.7。\r\n"
    u"乘号可省略，如 2(3+4)、2π；全角数字与符号及 ×、÷、− 均可识别。\r\n"
    u"结果精确到 50 位有效数字，如 2^100 = 1267650600228229401496703205376。\r\n"
    u"\r\n"
    u"记账：\r\n"
    u"1、行首可写标签，以冒号结束，如 午饭：25+30，回车得 午饭：25+30=55。\r\n"
    u"2、一行只写 合计、总计、小计、sum 或 total（可带标签），回车得上方各行结果之和，"
    u"到空行或上一个合计为止；写 平均（average、avg）得其平均数，计数（count）得其行数；"
    u"在计算框里写，则合计记录框的最后一段。\r\n"
    u"3、金额可照单据写千位分隔和货币符号，如 1,234.5+1、￥1000*3；"
    u"1,23 这样的逗号不算。数后可写 万、亿，如 3.5万 即 35000、1.2亿 即 120000000；"
    u"元、块 不影响数值，如 25元+30块 得 55。\r\n"
    u"4、设置页勾选“千位分隔”，结果显示为 1,234,567.5，可接着运算；"
    u"复制到剪贴板的总是纯数字。\r\n"
    u"5、计算框或记录框的右键菜单“复制大写金额”，把计算框的数或右键所在行的结果"
    u"按显示的样子写成大写金额复制，如 1234.56 为 壹仟贰佰叁拾肆元伍角陆分，3.5万 为 "
    u"叁万伍仟元整。\r\n"
    u"6、在记录框某行回车，结果写在该行末尾，替换原有结果，下方用到它的行随之更新；"
    u"最后一行回车后总是换到新的一行。没有数字和运算的行（如 一月份账目、备注：交水电费）"
    u"是文字，不计算；税：=10 这样直接写的数值保留不变。Shift+回车只换行。\r\n"
    u"7、标签就是名称：房租：3000 之后，下方可写 全年房租：房租*12；"
    u"ans 是上方最近一行的结果。\r\n"
    u"8、记录框右键菜单“全部重算”按新金额重算各行，“导出CSV…”或“导出Excel…”存成表格"
    u"（Excel 表中结果是数值）；清空、回车、全部重算都可用 Ctrl+Z 撤消。\r\n"
    u"9、记录框右键菜单“模板”插入 房贷·等额本息、房贷·等额本金 或 个税·累计预扣，"
    u"改动金额后在该行回车，下方各行随之重算；金额与利率写在 = 后（如 贷款额：=1000000），"
    u"照写的数计算，各项金额都舍入到分，保留几位小数都显示到分。\r\n"
    u"10、关闭时未保存的记录存在 计算记录-未保存-….txt，下次启动时恢复，"
    u"Ctrl+Z 可回到 计算记录.txt 里的内容。\r\n"
    u"\r\n"
    u"致谢：\r\n"
    u"Kestrum计算器用 C++ 与 Qt 6 写成，在 Debian 上构建和测试。\r\n"
    u"表达式由程序自带的解析器计算，不执行任何脚本；精确的分数运算由 GMP 库完成，"
    u"区间与高精度运算由 GNU MPFR 与 MPFI 库完成。\r\n"
    u"Excel 表由 libxlsxwriter 库写成。中文字形由文泉驿正黑字体提供。\r\n"
    u"感谢每一位报告问题、提出建议的用户。\r\n";

} // namespace

void setUpApplicationLook()
{
    const QString face = QString::fromUtf16(Settings::defaultFace);
    // Qt turns to the substitute when the face itself is not installed, so the Chinese captions
    // still have a font to be drawn in.
    QFont::insertSubstitution(face, QStringLiteral("WenQuanYi Zen Hei"));
    QApplication::setFont(QFont(face, 9));
}

// The controls come before the handlers, since connectHandlers dereferences the pointers that
// createControls fills in.
MainWindow::MainWindow(AppState &state, Settings &settings, QWidget *parent)
    : QWidget(parent), m_state(state), m_settings(settings)
{
    setWindowTitle(QStringLiteral("Kestrum计算器V1.2"));
    setWindowIcon(QIcon(QStringLiteral(":/kestrum/kestrum-calc.png")));
    createControls();
    connectHandlers();
    // Until the frame is known the client area stands in for the outer bounds.
    move(designedLeft, designedTop);
    // The window is not shown yet, so Qt holds the resize event back until it is; layoutMainWindow
    // then runs through resizeEvent.
    resize(designedWidth, designedHeight);
}

void MainWindow::createControls()
{
    // Has to come first: it fills m_controls, which the rest of this method dereferences.
    controltable::build(controlTable, this, m_controls, ClickFocus::Take);
    m_controls.tabs->setCurrentIndex(0);
    for (const ToolbarRow &row : toolbarRows) {
        // Comparing addresses finds the first row, so four items get three separators between them
        // and none in front. This needs `row` to be a reference; a copy would have an address of
        // its own.
        if (&row != toolbarRows)
            m_controls.toolbar->addSeparator();
        // A copy for the lambda to capture by value, so that an action keeps the item of its own
        // row after the loop has moved on.
        const ToolbarItem item = row.item;
        m_controls.toolbar->addAction(text(row.caption), this,
                                      [this, item] { onToolbarClicked(item); });
    }

    m_controls.decimalPlacesList->addItems(decimalplaces::listItems());
    for (const Skin &skin : skins())
        m_controls.skinList->addItem(text(skin.caption));
    // Made after both lists have their entries, so the view is given lists that can already show a
    // choice.
    m_settingsView = std::make_unique<SettingsView>(m_controls, m_settings);
    m_controls.helpBox->setPlainText(text(helpText));
    // "自动清除" stays on for the whole run, its box hidden.
    m_controls.autoClearBox->hide();
}

// Joins the two boxes in both directions. The expression box is handed the history box and the
// cache box to work with directly, while the history box knows nothing of the expression box and
// answers through its signals. The buttons call the boxes' own slots, without a method of the
// window in between.
void MainWindow::connectHandlers()
{
    ExpressionEntry *entry = m_controls.expressionBox;
    HistoryBox *history = m_controls.historyBox;
    entry->connectTo(*history, *m_controls.cacheBox, m_settings);
    history->connectTo(m_settings, m_state);
    connect(history, &HistoryBox::lineEvaluated, entry, &ExpressionEntry::showResult);
    // With `entry` as the context object, Qt drops the connection when the expression box is
    // destroyed, so the captured pointer is not used after that.
    connect(history, &HistoryBox::cleared, entry, [entry] {
        controls::setFocus(entry);
        entry->historyCleared();
    });
    connect(m_controls.lastResultButton, &QPushButton::clicked, entry,
            &ExpressionEntry::insertLastResult);
    connect(m_controls.cacheButton, &QPushButton::clicked, entry,
            &ExpressionEntry::cacheExpression);
    connect(m_controls.insertCachedButton, &QPushButton::clicked, entry,
            &ExpressionEntry::insertCachedText);
    connect(m_controls.clearButton, &QPushButton::clicked, entry,
            &ExpressionEntry::clearExpression);
    connect(m_controls.clearHistoryButton, &QPushButton::clicked, history,
            &HistoryBox::clearHistory);
    // Not saveRecords itself, which reports failure only by its return value; a clicked signal
    // would discard that, and the user would not learn that the file could not be written.
    connect(m_controls.saveRecordsButton, &QPushButton::clicked, history,
            &HistoryBox::saveRecordsAndSay);
}

void MainWindow::open()
{
    controls::openWindow(this, designedWidth, designedHeight);
    // Given again after openWindow, because the constructor's move was made before the window had
    // a frame.
    controls::moveControl(this, designedLeft, designedTop);
}

// Finds the item's row, shows its page and then gives the focus. For Settings that is page 1 and
// then the list of decimal places; for Help it is page 2, and the focus is not given to a control.
void MainWindow::onToolbarClicked(ToolbarItem item)
{
    // Leaves before the loop, so the page and the focus stay as they are. The window only
    // announces the click; showing or hiding the keypad is up to whoever is connected to the
    // signal.
    if (item == ToolbarItem::Keypad) {
        Q_EMIT keypadToggleRequested();
        return;
    }
    for (const ToolbarRow &row : toolbarRows) {
        if (row.item != item)
            continue;
        // The page comes before the focus, since a control on a hidden page can't take the
        // keyboard.
        if (row.page >= 0)
            controls::setCurrentPage(m_controls.tabs, row.page);
        if (row.focus)
            controls::setFocus(row.focus(m_controls));
    }
}

// Takes the toolbar from the top of 26 in its table row up to 0. layoutMainWindow passes no top
// for the toolbar, so a later resize does not ask for the old place again.
void MainWindow::moveToolbarOverTabs()
{
    controls::moveControl(m_controls.toolbar, {}, 0);
}

// Fits the controls that stretch to the window's present size; the buttons and the settings page
// keep the places the table gave them. It runs at each resize event, so a width or left edge set
// elsewhere on one of these controls lasts only until the next one.
void MainWindow::layoutMainWindow()
{
    const std::optional<Skin> skin = skinAt(m_settings.skinIndex());
    // Without a skin for the stored index there are no margins to subtract, so nothing is moved at
    // all.
    if (!skin)
        return;
    const controls::Bounds bounds = controls::getBounds(this);
    const int w = bounds.width;
    const int h = bounds.height;
    controls::moveControl(m_controls.expressionBox, 0, {}, w);
    // The history and help boxes share the right margin but have a bottom margin each, because
    // they start at different heights, 81 and 22 in the table. A change to either top in the table
    // therefore calls for a look at the matching margin in the skins.
    controls::moveControl(m_controls.historyBox, 0, {}, w - skin->boxRightMargin,
                          h - skin->historyBottomMargin);
    controls::moveControl(m_controls.helpBox, 0, {}, w - skin->boxRightMargin,
                          h - skin->helpBottomMargin);
    controls::moveControl(m_controls.tabs, 0, {}, w, h);
    controls::moveControl(m_controls.toolbar, 0, {}, w);
    controls::moveControl(m_controls.rule, 0, {}, w);
}

void MainWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutMainWindow();
}

// Also reached when the program itself moves the window, as open() does, so `moved` does not mean
// that the user dragged it.
void MainWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    Q_EMIT moved();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    // Emitted before the base class handles the event, so slots connected directly run while the
    // window is still open and its boxes still hold their text and settings.
    Q_EMIT closing();
    QWidget::closeEvent(event);
}
