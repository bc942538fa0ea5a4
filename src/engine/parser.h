// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "outcome.h"
#include "program.h"

#include <QStringView>

#include <optional>

// The grammar of evaluator.h read from the tokens of tokens.h into a program.
namespace evaluator {

// Nesting deeper than this many parentheses (a function's count too) is refused as too deep.
inline constexpr int maxNesting = 1000;

// The line as read, without one "=" closing it, or nothing, with `outcome` saying why: its
// refusal, and the column of a syntax error or the unknown name.
std::optional<Program> programOf(QStringView expression, const NameLookup &names, Outcome &outcome);

} // namespace evaluator
