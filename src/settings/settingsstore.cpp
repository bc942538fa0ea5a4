// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsstore.h"

#include "appstate.h"
#include "controls.h"
#include "decimalplaces.h"
#include "filecodec.h"
#include "history.h"
#include "inifile.h"
#include "mainwindow.h"
#include "numbertext.h"
#include "savelock.h"
#include "settingsmerge.h"
#include "skin.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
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

constexpr Item decimalPlacesItem{decimalplaces::section, decimalplaces::key};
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

using ItemValue = settingsmerge::Item;

ItemValue text(const Item &item, const QString &value)
{
    return {QString::fromUtf16(item.section), QString::fromUtf16(item.key), value};
}

ItemValue flag(const Item &item, bool flag)
{
    return text(item, QString::fromUtf16(flag ? trueText : falseText));
}

ItemValue integer(const Item &item, int value)
{
    return text(item, QString::number(value));
}

enum class Write
{
    changedItems, // those this copy changed since it last read or wrote the file
    givenItems,   // every item given
};

// Writes the items over the file as it is now, in one atomic save, and remembers them as
// written. Another running copy may save the same file: the saves take turns (SaveLock), and
// with Write::changedItems an item this copy has not changed stays as the other copy left it.
// For a single copy the bytes are the same either way. Write failures are not reported: the
// program goes on with its choices in the controls.
void writeItems(AppState &state, const QList<ItemValue> &items, Write which)
{
    std::optional<QByteArray> &asRead = state.settingsAsRead;
    QByteArray disk;
    const std::optional<QByteArray> written =
        saveInTurn(state.settingsFile,
                   [&](const std::optional<QByteArray> &onDisk) -> std::optional<QByteArray> {
                       // A file that exists but cannot be read would otherwise be replaced by these
                       // items alone.
                       if (!onDisk)
                           return std::nullopt;
                       disk = *onDisk;
                       return which == Write::changedItems && asRead
                                  ? settingsmerge::withChangedItems(disk, *asRead, items)
                                  : settingsmerge::withItems(disk, items);
                   });
    if (written)
        asRead = settingsmerge::withItems(asRead.value_or(disk), items);
}

QString readText(const QByteArray &content, const Item &item)
{
    return inifile::valueIn(content, QString::fromUtf16(item.section),
                            QString::fromUtf16(item.key));
}

// Only "真" is true; "1", "true" and the empty text are all false.
bool readFlag(const QByteArray &content, const Item &item)
{
    return readText(content, item) == QStringView(trueText);
}

// Non-numeric text reads as 0; values beyond the int range are clamped before conversion.
int readInteger(const QByteArray &content, const Item &item)
{
    return numbertext::toInteger(numbertext::textToNumber(readText(content, item)));
}

FontChoice fontItemsIn(const QByteArray &content)
{
    return {readInteger(content, fontSizeItem), readText(content, fontFaceItem),
            readInteger(content, fontColourItem)};
}

QList<ItemValue> fontItems(const MainWindow &window)
{
    const HistoryBox *box = window.historyBox();
    return {integer(fontSizeItem, getFontSize(box)), text(fontFaceItem, getFontFace(box)),
            integer(fontColourItem, getTextColour(box))};
}

QList<ItemValue> skinItems(int skinIndex)
{
    QList<ItemValue> items{integer(skinIndexItem, skinIndex)};
    if (const std::optional<Skin> skin = skinAt(skinIndex))
        items.append(text(skinFileItem, QString::fromUtf16(skin->file)));
    return items;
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
    return fontItemsIn(filecodec::readWholeFile(settingsFile.readPath()));
}

void writeFontItems(const MainWindow &window, AppState &state)
{
    writeItems(state, fontItems(window), Write::givenItems);
}

void writeSkinItems(AppState &state, int skinIndex)
{
    writeItems(state, skinItems(skinIndex), Write::givenItems);
}

void saveSettings(const MainWindow &window, AppState &state)
{
    const SettingsView &view = window.settingsView();
    QList<ItemValue> items{
        integer(decimalPlacesItem, getListIndex(view.decimalPlacesList())),
        flag(alwaysOnTopItem, getChecked(view.alwaysOnTopBox())),
        flag(copyResultItem, getChecked(view.copyResultBox())),
        flag(copyFormulaItem, getChecked(view.copyFormulaBox())),
        flag(savePositionItem, getChecked(view.savePositionBox())),
    };
    if (getChecked(view.savePositionBox())) {
        const Bounds bounds = getBounds(&window);
        items.append({integer(windowLeftItem, bounds.left), integer(windowTopItem, bounds.top)});
    }
    items.append({flag(saveSettingsOnExitItem, getChecked(view.saveSettingsOnExitBox())),
                  flag(saveRecordsOnExitItem, getChecked(view.saveRecordsOnExitBox())),
                  flag(groupDigitsItem, getChecked(view.groupDigitsBox()))});
    items.append(fontItems(window));
    items.append(integer(keypadShownItem, state.keypadShown));
    items.append(skinItems(getListIndex(view.skinList())));
    writeItems(state, items, Write::changedItems);
}

void loadSettings(MainWindow &window, AppState &state)
{
    const SettingsView &view = window.settingsView();
    const QByteArray content = filecodec::readWholeFile(state.settingsFile.readPath());
    state.settingsAsRead = content;
    setListIndex(view.decimalPlacesList(),
                 decimalplaces::storedIndex(readText(content, decimalPlacesItem)));
    setChecked(view.alwaysOnTopBox(), readFlag(content, alwaysOnTopItem));
    setChecked(view.copyResultBox(), readFlag(content, copyResultItem));
    setChecked(view.copyFormulaBox(), readFlag(content, copyFormulaItem));
    setChecked(view.savePositionBox(), readFlag(content, savePositionItem));
    // Applied whatever "保存窗口位置" says: a position saved earlier still counts.
    applyStoredPosition(window, readInteger(content, windowLeftItem),
                        readInteger(content, windowTopItem));
    setChecked(view.saveSettingsOnExitBox(), readFlag(content, saveSettingsOnExitItem));
    setChecked(view.saveRecordsOnExitBox(), readFlag(content, saveRecordsOnExitItem));
    setChecked(view.groupDigitsBox(), readFlag(content, groupDigitsItem));

    HistoryBox *box = window.historyBox();
    const FontChoice font = fontItemsIn(content);
    if (isUsableFontSize(font.size))
        setFontSize(box, font.size);
    setFontFace(box, font.face);
    if (isUsableColour(font.colour))
        setTextColour(box, font.colour);

    state.keypadShown = readInteger(content, keypadShownItem);
    setListIndex(view.skinList(), readInteger(content, skinIndexItem));
    state.skinFile = readText(content, skinFileItem);
}
