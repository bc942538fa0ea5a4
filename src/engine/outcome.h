// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <QString>
#include <QStringView>

#include <functional>
#include <optional>

// What an evaluation gives back: the result, or the reason there is none. The window says the
// reason in Chinese, the command line in English; both read the kind, never the wording.
namespace evaluator {

enum class Refusal
{
    none,           // evaluated: Outcome::text holds the result
    empty,          // nothing to evaluate
    syntax,         // a character or token out of place; Outcome::column says where
    divisionByZero, // a divisor that is zero: 2/0, 0^-1
    pole,           // an angle where the function has no value: tan 90, cot 0
    domain,         // outside a function's domain: √-1, lg 0, arcsin 2, (-2)^0.5, 3.5!, 1001!
    tooLarge,       // a value of 1e10000 or more in magnitude, or a result written as 1e+10000
    tooSmall,       // a value nearer zero than the number library can tell from zero
    undecided,      // the highest precision cannot settle a decision or a shown digit
    tooCostly,      // the line needs more work than one line may take
    tooDeep,        // parentheses nested deeper than maxNesting (parser.h), 1000 levels
    unknownName,    // a name the caller does not know; Outcome::name says which
};

struct Outcome
{
    QString text; // the result as the boxes show it; empty when refused
    Refusal refusal = Refusal::none;
    int column = 0; // for a syntax error: the 1-based character where it was found
    QString name;   // for an unknown name: the name as typed

    bool ok() const { return refusal == Refusal::none; }
};

// The value of a name used in an expression, as plain decimal text ("2684.5", "-3", "1e-9"), or
// nothing when the caller knows no such name.
using NameLookup = std::function<std::optional<QString>(QStringView name)>;

} // namespace evaluator
