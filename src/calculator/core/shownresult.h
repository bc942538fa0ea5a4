// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QStringView>

// What typing does to a result the expression box shows. A digit has always started a new
// expression; since two operands side by side multiply, anything else that could only join the
// result as a second operand does too, so that "(1+1)*3" typed after 24 is not 24(1+1)*3.
// Operators, and postfixes such as ², go on from the result as before.
namespace shownresult {

// Whether `typed` (a key's text, an input method's commit or a paste) starts a new expression
// rather than continuing the shown result: its first character after blanks is a digit, a
// decimal point, an opening parenthesis, a letter (Latin, Chinese, π), √, ∛ or a currency sign,
// in their full-width forms too. Empty text continues nothing and starts nothing: false.
bool startsNewExpression(QStringView typed);

} // namespace shownresult
