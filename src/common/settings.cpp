// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settings.h"

#include <QStringList>

namespace {

using Item = Settings::Item;
using Form = Settings::Form;
using OutOfRange = Settings::OutOfRange;

// Most items sit in a section of their own name; the window position, the font and the skin
// share a section, and 自动复制算式 lies in 自动复制结果.
constexpr Settings::Declaration declared[] = {
    {Item::decimalPlacesIndex, u"保留位数", u"保留位数", Form::integer, 0, u"",
     OutOfRange::noChoice, 0, Settings::mostPlaces - Settings::fewestPlaces},
    {Item::alwaysOnTop, u"总在最前", u"总在最前", Form::flag},
    {Item::copyResult, u"自动复制结果", u"自动复制结果", Form::flag},
    {Item::copyFormula, u"自动复制结果", u"自动复制算式", Form::flag},
    {Item::savePosition, u"保存窗口位置", u"保存窗口位置", Form::flag},
    {Item::windowLeft, u"保存窗口位置", u"窗口左边", Form::integer},
    {Item::windowTop, u"保存窗口位置", u"窗口顶边", Form::integer},
    {Item::saveSettingsOnExit, u"退出自动保存设置", u"退出自动保存设置", Form::flag},
    {Item::saveRecordsOnExit, u"退出自动保存记录", u"退出自动保存记录", Form::flag},
    {Item::groupDigits, u"千位分隔", u"千位分隔", Form::flag},
    {Item::fontSize, u"字体设置", u"文字大小", Form::integer, Settings::designedFontSize, u"",
     OutOfRange::ignored, Settings::smallestFontSize, Settings::largestFontSize},
    {Item::fontFace, u"字体设置", u"文字字体", Form::text, 0, Settings::defaultFace},
    {Item::fontColour, u"字体设置", u"文字颜色", Form::integer, 0, u"", OutOfRange::ignored, 0,
     0xFFFFFF},
    {Item::keypadShown, u"显示键盘", u"显示键盘", Form::integer},
    {Item::skinIndex, u"皮肤文件", u"组合框2现行选中项", Form::integer},
    {Item::skinFile, u"皮肤文件", u"皮肤文件", Form::text},
    // Not stored: the hidden box 选择框2 keeps it on for the whole run.
    {Item::autoClear, nullptr, nullptr, Form::flag, 1},
};

// Compared at compile time, because declaration() uses an item's number directly as its place in
// the table: two rows swapped would give each item the other's key and range.
constexpr bool inItemOrder()
{
    for (int i = 0; i < Settings::itemCount; ++i)
        if (int(declared[i].item) != i)
            return false;
    return std::size(declared) == Settings::itemCount;
}
static_assert(inItemOrder(), "one declaration per item, in Item's order");

// The variant's type follows the form (bool, int or QString), the same types setValue() stores, so
// that held and given values compare like with like.
QVariant defaultValue(const Settings::Declaration &declaration)
{
    switch (declaration.form) {
    case Form::flag:
        return declaration.defaultValue != 0;
    case Form::integer:
        return declaration.defaultValue;
    case Form::text:
        break;
    }
    return QString::fromUtf16(declaration.defaultText);
}

} // namespace

std::span<const Settings::Declaration, Settings::itemCount> Settings::declarations()
{
    return std::span<const Declaration, itemCount>(declared);
}

const Settings::Declaration &Settings::declaration(Item item)
{
    // No bounds check here: the item must be one of the declared ones.
    return declared[std::size_t(item)];
}

Settings::Settings(QObject *parent) : QObject(parent)
{
    // Filled directly rather than through setValue(), so construction emits no changed() and the
    // defaults skip the range check.
    for (const Declaration &declaration : declared)
        m_values[std::size_t(declaration.item)] = defaultValue(declaration);
}

// Converts the value to the item's form, applies its range rule, and only then compares it with
// the held value, so "changed" means changed after conversion.
void Settings::setValue(Item item, const QVariant &value)
{
    const Declaration &declared = declaration(item);
    QVariant given;
    switch (declared.form) {
    case Form::flag:
        given = value.toBool();
        break;
    case Form::integer: {
        // Anything that doesn't convert to an integer counts as 0 and goes through the range rule
        // as 0.
        const int number = value.toInt();
        const bool inRange = number >= declared.lowest && number <= declared.highest;
        // The held value stays and nothing is emitted: a font colour of 0x1000000, one above the
        // highest 0xFFFFFF, leaves the old colour.
        if (declared.outOfRange == OutOfRange::ignored && !inRange)
            return;
        // Only a noChoice item turns an out-of-range number into -1, which atListIndex() later
        // reads as 0 places.
        given = declared.outOfRange == OutOfRange::noChoice && !inRange ? -1 : number;
        break;
    }
    case Form::text: {
        const QString text = value.toString();
        given = text.isEmpty() ? QString::fromUtf16(declared.defaultText) : text;
        break;
    }
    }
    QVariant &held = m_values[std::size_t(item)];
    // Setting an equal value ends here, so a handler that writes the same value back starts no
    // endless round of signals.
    if (held == given)
        return;
    // Stored before the signal, so that a directly connected slot reads the new value.
    held = given;
    Q_EMIT changed(item);
}

int Settings::decimalPlaces() const
{
    return decimalplaces::atListIndex(decimalPlacesIndex());
}

// Each coordinate is its own change: a slot called for the left edge still sees the old top.
void Settings::setWindowPosition(int left, int top)
{
    setValue(Item::windowLeft, left);
    setValue(Item::windowTop, top);
}

// The three are checked separately: a size out of range is ignored while the face and colour are
// still taken.
void Settings::setFont(int size, const QString &face, int colour)
{
    setValue(Item::fontSize, size);
    setValue(Item::fontFace, face);
    setValue(Item::fontColour, colour);
}

namespace decimalplaces {

// Entry i must read fewestPlaces + i, as atListIndex() computes the places from the index without
// looking at the text.
QStringList listItems()
{
    QStringList items;
    for (int places = Settings::fewestPlaces; places <= Settings::mostPlaces; ++places)
        items.append(QString::number(places));
    return items;
}

int atListIndex(int index)
{
    // The bounds come from the same declaration setValue() checks; the highest index, mostPlaces -
    // fewestPlaces, gives exactly mostPlaces.
    const Settings::Declaration &list = Settings::declaration(Item::decimalPlacesIndex);
    return index >= list.lowest && index <= list.highest ? Settings::fewestPlaces + index : 0;
}

} // namespace decimalplaces
