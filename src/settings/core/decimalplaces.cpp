// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decimalplaces.h"

#include "inifile.h"
#include "numbertext.h"

namespace decimalplaces {

// Turns the settings item's text into a list index and, through atListIndex, into decimal places;
// storedIndex itself does not check the index against the list.
int storedIndex(const QString &itemText)
{
    return numbertext::toInteger(numbertext::textToNumber(itemText));
}

int storedIn(const QString &path)
{
    return atListIndex(
        storedIndex(inifile::readItem(path, QString::fromUtf16(section), QString::fromUtf16(key))));
}

} // namespace decimalplaces
