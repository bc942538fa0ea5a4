// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "decimalplaces.h"

#include "inifile.h"
#include "numbertext.h"

namespace decimalplaces {

int atListIndex(int index)
{
    return index >= 0 && index <= most - fewest ? fewest + index : 0;
}

int storedIn(const QString &path)
{
    const QString stored =
        inifile::readItem(path, QString::fromUtf16(section), QString::fromUtf16(key));
    return atListIndex(numbertext::toInteger(numbertext::textToNumber(stored)));
}

} // namespace decimalplaces
