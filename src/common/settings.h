// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

#include <array>
#include <span>

// The user's choices, each declared once below with the settings file's section and key, its
// form there, its default and its range. Every reader asks this model; the settings page's
// controls show it and write to it; the settings store loads and saves it item by item. A first
// start, with no settings file, has the defaults.
class Settings : public QObject
{
    Q_OBJECT

public:
    // In the order in which the settings file's save and load handle them.
    enum class Item
    {
        decimalPlacesIndex, // index of the list 组合框1; item i stands for i + 1 places
        alwaysOnTop,
        copyResult,
        copyFormula,
        savePosition,
        windowLeft, // the main window's position as stored: its outer frame's left and top
        windowTop,
        saveSettingsOnExit,
        saveRecordsOnExit,
        groupDigits,
        fontSize, // the history box's font: size in points, face and colour 0x00BBGGRR
        fontFace,
        fontColour,
        keypadShown, // 1 while the keypad window is open; any other stored number is kept
        skinIndex,   // index of the list 组合框2
        skinFile,    // the skin file as read; a save writes the one the skin index stands for
        autoClear,   // after an evaluation the expression box holds the result alone
    };
    Q_ENUM(Item)

    // How the settings file writes a value.
    enum class Form
    {
        flag,    // "真" or "假"; only "真" reads as true
        integer, // decimal digits with a leading "-"
        text,    // as it stands
    };

    // What a value outside an integer's range becomes.
    enum class OutOfRange
    {
        none,     // every integer is a value
        ignored,  // it is not applied: the item keeps its value
        noChoice, // -1, the index of a list without a choice
    };

    struct Declaration
    {
        Item item;
        const char16_t *section; // nullptr: the item is not in the settings file
        const char16_t *key;
        Form form;
        int defaultValue = 0; // for a flag 0 or 1; a text's default is defaultText
        const char16_t *defaultText = u"";
        OutOfRange outOfRange = OutOfRange::none;
        int lowest = 0;
        int highest = 0;
    };

    static constexpr int itemCount = int(Item::autoClear) + 1;

    // The decimal places a user may choose, and the face of the history box's designed font
    // (mapped to an installed CJK face), which an empty face name stands for.
    static constexpr int fewestPlaces = 1;
    static constexpr int mostPlaces = 9;
    static constexpr char16_t defaultFace[] = u"宋体";
    // The history box's designed size: a character height of 19 pixels, 14 points at 96 dpi.
    static constexpr int designedFontSize = 14;
    static constexpr int smallestFontSize = 1;
    static constexpr int largestFontSize = 200;

    // Every item, in Item's order.
    static std::span<const Declaration, itemCount> declarations();
    static const Declaration &declaration(Item item);

    explicit Settings(QObject *parent = nullptr);

    QVariant value(Item item) const { return m_values[std::size_t(item)]; }
    // Gives the item this value (a bool for a flag, an int for an integer, a QString for a text),
    // within its range; changed() when that changes what it holds.
    void setValue(Item item, const QVariant &value);

    int decimalPlacesIndex() const { return integer(Item::decimalPlacesIndex); }
    // The places results are rounded to: the places at the list's index, 0 for a list without a
    // choice (whole numbers).
    int decimalPlaces() const;
    bool alwaysOnTop() const { return flag(Item::alwaysOnTop); }
    bool copiesResult() const { return flag(Item::copyResult); }   // "自动复制结果"
    bool copiesFormula() const { return flag(Item::copyFormula); } // "自动复制算式"
    bool savesPosition() const { return flag(Item::savePosition); }
    int windowLeft() const { return integer(Item::windowLeft); }
    int windowTop() const { return integer(Item::windowTop); }
    bool savesSettingsOnExit() const { return flag(Item::saveSettingsOnExit); }
    bool savesRecordsOnExit() const { return flag(Item::saveRecordsOnExit); } // "退出自动保存记录"
    bool groupsDigits() const { return flag(Item::groupDigits); }             // "千位分隔"
    int fontSize() const { return integer(Item::fontSize); }
    QString fontFace() const { return value(Item::fontFace).toString(); }
    int fontColour() const { return integer(Item::fontColour); }
    int keypadShown() const { return integer(Item::keypadShown); }
    int skinIndex() const { return integer(Item::skinIndex); }
    QString skinFile() const { return value(Item::skinFile).toString(); }
    bool autoClears() const { return flag(Item::autoClear); }

    void setDecimalPlacesIndex(int index) { setValue(Item::decimalPlacesIndex, index); }
    void setAlwaysOnTop(bool onTop) { setValue(Item::alwaysOnTop, onTop); }
    void setCopiesResult(bool copies) { setValue(Item::copyResult, copies); }
    void setCopiesFormula(bool copies) { setValue(Item::copyFormula, copies); }
    void setSavesPosition(bool saves) { setValue(Item::savePosition, saves); }
    void setWindowPosition(int left, int top);
    void setSavesSettingsOnExit(bool saves) { setValue(Item::saveSettingsOnExit, saves); }
    void setSavesRecordsOnExit(bool saves) { setValue(Item::saveRecordsOnExit, saves); }
    void setGroupsDigits(bool groups) { setValue(Item::groupDigits, groups); }
    // Sizes outside 1 to 200 and colours of more than three bytes are not applied; an empty face
    // is the designed one.
    void setFont(int size, const QString &face, int colour);
    void setKeypadShown(int shown) { setValue(Item::keypadShown, shown); }
    void setSkinIndex(int index) { setValue(Item::skinIndex, index); }
    void setAutoClears(bool clears) { setValue(Item::autoClear, clears); }

Q_SIGNALS:
    void changed(Settings::Item item);

private:
    bool flag(Item item) const { return value(item).toBool(); }
    int integer(Item item) const { return value(item).toInt(); }

    std::array<QVariant, itemCount> m_values;
};

// The decimal-places list 组合框1: its items are the places 1 to 9, in order.
namespace decimalplaces {

constexpr bool inRange(int places)
{
    return places >= Settings::fewestPlaces && places <= Settings::mostPlaces;
}

// The list's items, "1" to "9".
QStringList listItems();

// The places the list shows at `index`: 1 at index 0, as on a first start, up to 9. Any other
// index leaves the list without a choice, and results are then rounded to whole numbers: 0.
int atListIndex(int index);

} // namespace decimalplaces
