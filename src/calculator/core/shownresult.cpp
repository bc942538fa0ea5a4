// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "shownresult.h"

#include "fullwidth.h"

namespace shownresult {

bool startsNewExpression(QStringView typed)
{
    const QStringView text = typed.trimmed();
    if (text.isEmpty())
        return false;
    const QChar first = text.front();
    // QChar::isDigit and isLetter take the full-width digits and letters, Chinese and π too.
    if (first.isDigit() || first.isLetter())
        return true;
    switch (fullwidth::halfWidth(first.unicode())) {
    case u'.':
    case u'(':
    case u'√':
    case u'∛':
    case u'¥':
        return true;
    default:
        return false;
    }
}

} // namespace shownresult
