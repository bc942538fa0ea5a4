// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsstore.h"

#include "appstate.h"
#include "controls.h"
#include "inifile.h"
#include "mainwindow.h"
#include "numbertext.h"
#include "skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QPlainTextEdit>
#include <QScreen>

#include <optional>

using namespace controls;

namespace {

struct Item
{
    const char16_t *section;
    const char16_t *key;
};

constexpr Item decimalPlacesItem{u"保留位数", u"保留位数"};
constexpr Item alwaysOnTopItem{u"总在最前", u"总在最前"};
constexpr Item copyResultItem{u"自动复制结果", u"自动复制结果"};
constexpr Item copyFormulaItem{u"自动复制结果", u"自动复制算式"};
constexpr Item savePositionItem{u"保存窗口位置", u"保存窗口位置"};
constexpr Item windowLeftItem{u"保存窗口位置", u"窗口左边"};
constexpr Item windowTopItem{u"保存窗口位置", u"窗口顶边"};
constexpr Item saveSettingsOnExitItem{u"退出自动保存设置", u"退出自动保存设置"};
constexpr Item saveRecordsOnExitItem{u"退出自动保存记录", u"退出自动保存记录"};
constexpr Item groupDigitsItem{u"千位分隔", u"千位分隔"};
constexpr Item fontSizeItem{u"字体设置", u"文字大小"};
constexpr Item fontFaceItem{u"字体设置", u"文字字体"};
constexpr Item fontColourItem{u"字体设置", u"文字颜色"};
constexpr Item keypadShownItem{u"显示键盘", u"显示键盘"};
constexpr Item skinIndexItem{u"皮肤文件", u"组合框2现行选中项"};
constexpr Item skinFileItem{u"皮肤文件", u"皮肤文件"};

constexpr char16_t trueText[] = u"真";
constexpr char16_t falseText[] = u"假";

// Write failures are not reported: the program goes on with its choices in the controls.
void writeText(const FilePlace &file, const Item &item, const QString &value)
{
    inifile::writeItem(file.path, QString::fromUtf16(item.section), QString::fromUtf16(item.key),
                       value, file.readPath());
}

void writeFlag(const FilePlace &path, const Item &item, bool flag)
{
    writeText(path, item, QString::fromUtf16(flag ? trueText : falseText));
}

void writeInteger(const FilePlace &path, const Item &item, int value)
{
    writeText(path, item, QString::number(value));
}

QString readText(const FilePlace &file, const Item &item)
{
    return inifile::readItem(file.readPath(), QString::fromUtf16(item.section),
                             QString::fromUtf16(item.key));
}

// Only "真" is true; "1", "true" and the empty text are all false.
bool readFlag(const FilePlace &path, const Item &item)
{
    return readText(path, item) == QStringView(trueText);
}

// Non-numeric text reads as 0; values beyond the int range are clamped before conversion.
int readInteger(const FilePlace &path, const Item &item)
{
    return numbertext::toInteger(numbertext::textToNumber(readText(path, item)));
}

// A stored position is used only when it lies strictly inside the primary screen.
void applyStoredPosition(MainWindow &window, int left, int top)
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QSize size = screen->geometry().size();
    if (left < size.width() && top < size.height() && left > 0 && top > 0) {
        moveControl(&window, left, {});
        moveControl(&window, {}, top);
    }
}

} // namespace

FontChoice readFontItems(const FilePlace &settingsFile)
{
    return {readInteger(settingsFile, fontSizeItem), readText(settingsFile, fontFaceItem),
            readInteger(settingsFile, fontColourItem)};
}

void writeFontItems(const MainWindow &window, const FilePlace &settingsFile)
{
    const QPlainTextEdit *box = window.historyBox();
    writeInteger(settingsFile, fontSizeItem, getFontSize(box));
    writeText(settingsFile, fontFaceItem, getFontFace(box));
    writeInteger(settingsFile, fontColourItem, getTextColour(box));
}

void writeSkinItems(const FilePlace &settingsFile, int skinIndex)
{
    writeInteger(settingsFile, skinIndexItem, skinIndex);
    if (const std::optional<Skin> skin = skinAt(skinIndex))
        writeText(settingsFile, skinFileItem, QString::fromUtf16(skin->file));
}

void saveSettings(const MainWindow &window, const AppState &state)
{
    const FilePlace &path = state.settingsFile;
    writeInteger(path, decimalPlacesItem, getListIndex(window.decimalPlacesList()));
    writeFlag(path, alwaysOnTopItem, getChecked(window.alwaysOnTopBox()));
    writeFlag(path, copyResultItem, getChecked(window.copyResultBox()));
    writeFlag(path, copyFormulaItem, getChecked(window.copyFormulaBox()));
    writeFlag(path, savePositionItem, getChecked(window.savePositionBox()));
    if (getChecked(window.savePositionBox())) {
        const Bounds bounds = getBounds(&window);
        writeInteger(path, windowLeftItem, bounds.left);
        writeInteger(path, windowTopItem, bounds.top);
    }
    writeFlag(path, saveSettingsOnExitItem, getChecked(window.saveSettingsOnExitBox()));
    writeFlag(path, saveRecordsOnExitItem, getChecked(window.saveRecordsOnExitBox()));
    writeFlag(path, groupDigitsItem, getChecked(window.groupDigitsBox()));
    writeFontItems(window, path);
    writeInteger(path, keypadShownItem, state.keypadShown);
    writeSkinItems(path, getListIndex(window.skinList()));
}

void loadSettings(MainWindow &window, AppState &state)
{
    const FilePlace &path = state.settingsFile;
    setListIndex(window.decimalPlacesList(), readInteger(path, decimalPlacesItem));
    setChecked(window.alwaysOnTopBox(), readFlag(path, alwaysOnTopItem));
    setChecked(window.copyResultBox(), readFlag(path, copyResultItem));
    setChecked(window.copyFormulaBox(), readFlag(path, copyFormulaItem));
    setChecked(window.savePositionBox(), readFlag(path, savePositionItem));
    // Applied whatever "保存窗口位置" says: a position saved earlier still counts.
    applyStoredPosition(window, readInteger(path, windowLeftItem),
                        readInteger(path, windowTopItem));
    setChecked(window.saveSettingsOnExitBox(), readFlag(path, saveSettingsOnExitItem));
    setChecked(window.saveRecordsOnExitBox(), readFlag(path, saveRecordsOnExitItem));
    setChecked(window.groupDigitsBox(), readFlag(path, groupDigitsItem));

    QPlainTextEdit *box = window.historyBox();
    const FontChoice font = readFontItems(path);
    if (isUsableFontSize(font.size))
        setFontSize(box, font.size);
    setFontFace(box, font.face);
    if (isUsableColour(font.colour))
        setTextColour(box, font.colour);

    state.keypadShown = readInteger(path, keypadShownItem);
    setListIndex(window.skinList(), readInteger(path, skinIndexItem));
    state.skinFile = readText(path, skinFileItem);
}
