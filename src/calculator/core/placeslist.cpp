// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "placeslist.h"

namespace decimalplaces {

QStringList listItems()
{
    QStringList items;
    for (int places = fewest; places <= most; ++places)
        items.append(QString::number(places));
    return items;
}

int atListIndex(int index)
{
    return index >= 0 && index <= most - fewest ? fewest + index : 0;
}

} // namespace decimalplaces
