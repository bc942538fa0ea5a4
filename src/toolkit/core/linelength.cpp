// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "linelength.h"

#include <algorithm>

namespace linelength {

// Walks the text once, starting the first line at `before`, restarting at 0 after each break and
// adding `after` to the last line.
qsizetype afterInsertion(qsizetype before, QStringView text, qsizetype after)
{
    qsizetype longestSoFar = 0;
    qsizetype line = before;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c != u'\n' && c != u'\r' && c != QChar::ParagraphSeparator) {
            ++line;
            continue;
        }
        if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
            ++i;
        longestSoFar = std::max(longestSoFar, line);
        line = 0;
    }
    // With 5 before, "ab\ncd" and 4 after, the lines are 7 and 6 long, giving 7.
    return std::max(longestSoFar, line + after);
}

} // namespace linelength
