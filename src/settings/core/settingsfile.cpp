// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "settingsfile.h"

#include "filecodec.h"
#include "inifile.h"
#include "numbertext.h"

namespace settingsfile {

namespace {

using Item = Settings::Item;

// Reading a flag compares with trueText alone, so falseText matters for writing only; changing
// trueText would make the true flags of existing files read as false.
constexpr char16_t trueText[] = u"真";
constexpr char16_t falseText[] = u"假";

// Takes the text from the caller, so that skinItems can store -1 under the item's own section and
// key whatever index the model holds.
settingsmerge::Item stored(Item item, const QString &text)
{
    const Settings::Declaration &declared = Settings::declaration(item);
    return {QString::fromUtf16(declared.section), QString::fromUtf16(declared.key), text};
}

settingsmerge::Item stored(const Settings &settings, Item item)
{
    return stored(item, itemText(settings, item));
}

} // namespace

QString itemText(const Settings &settings, Item item)
{
    const QVariant value = settings.value(item);
    switch (Settings::declaration(item).form) {
    case Settings::Form::flag:
        return QString::fromUtf16(value.toBool() ? trueText : falseText);
    case Settings::Form::integer:
        return QString::number(value.toInt());
    case Settings::Form::text:
        break;
    }
    return value.toString();
}

QVariant storedValue(const QByteArray &content, Item item)
{
    const Settings::Declaration &declared = Settings::declaration(item);
    const QString text = inifile::valueIn(content, QString::fromUtf16(declared.section),
                                          QString::fromUtf16(declared.key));
    switch (declared.form) {
    case Settings::Form::flag:
        return text == QStringView(trueText);
    case Settings::Form::integer:
        // Goes by way of a number because QString::toInt gives 0 for "12.7", where this gives 12.
        return numbertext::toInteger(numbertext::textToNumber(text));
    case Settings::Form::text:
        break;
    }
    return text;
}

void readItems(const QByteArray &content, Settings &settings)
{
    // An item declared without a section is not read from the file and keeps its value in the
    // model. One merely missing from the content is still passed to setValue, as false, 0 or the
    // empty text.
    for (const Settings::Declaration &declared : Settings::declarations())
        if (declared.section)
            settings.setValue(declared.item, storedValue(content, declared.item));
}

QList<settingsmerge::Item> itemsToSave(const Settings &settings, const SkinFileAt &skinFileAt)
{
    QList<settingsmerge::Item> items;
    for (const Settings::Declaration &declared : Settings::declarations()) {
        switch (declared.item) {
        case Item::windowLeft:
        case Item::windowTop:
            // When the position is left out, its lines in the file stay as they are, because a
            // save sets only the items listed.
            if (settings.savesPosition())
                items.append(stored(settings, declared.item));
            break;
        case Item::skinIndex:
            items.append(skinItems(settings, skinFileAt));
            break;
        case Item::skinFile:
        case Item::autoClear:
            break;
        // A newly declared item is saved without a change here; one that must stay out of the file
        // needs its own case above.
        default:
            items.append(stored(settings, declared.item));
        }
    }
    return items;
}

QList<settingsmerge::Item> skinItems(const Settings &settings, const SkinFileAt &skinFileAt)
{
    const std::optional<QString> file = skinFileAt(settings.skinIndex());
    // For example, an index of 7 without a skin saves -1 alone, and a skin file line written
    // earlier stays in the file.
    if (!file)
        return {stored(Item::skinIndex, QString::number(-1))};
    return {stored(settings, Item::skinIndex), stored(Item::skinFile, *file)};
}

QList<settingsmerge::Item> fontItems(const Settings &settings)
{
    return {stored(settings, Item::fontSize), stored(settings, Item::fontFace),
            stored(settings, Item::fontColour)};
}

int decimalPlacesIn(const QString &path)
{
    // A scratch model takes the content through readItems and setValue, so the stored list index
    // becomes places by the model's own rules.
    Settings settings;
    readItems(filecodec::readWholeFile(path), settings);
    return settings.decimalPlaces();
}

} // namespace settingsfile
