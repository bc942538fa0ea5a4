// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <optional>

// What the two oracles that the evaluator is checked against (exactvalue.h, decimalvalue.h) say
// of a value, each in its own arithmetic.
namespace oracle {

enum class Kind
{
    value,  // the evaluator gives this value
    fails,  // the evaluator refuses the expression
    unsure, // the evaluator's result is not decided here
};

// The functions of the language, as both oracles know them.
enum class Function
{
    squareRoot,
    cubeRoot,
    absolute,
    commonLog,
    naturalLog,
    sin,
    cos,
    tan,
    cot,
    arcsin,
    arccos,
    arctan,
};

template <typename Value> struct Outcome
{
    Kind kind = Kind::unsure;
    Value value = 0; // for Kind::value
};

// The outcome two operands give before any arithmetic: a failure anywhere fails the whole
// expression, as the evaluator computes every step; otherwise an unsure operand makes it
// unsure. Nothing when both are values.
template <typename AnOutcome>
std::optional<AnOutcome> decidedByOperands(const AnOutcome &x, const AnOutcome &y)
{
    AnOutcome decided; // unsure
    if (x.kind == Kind::fails || y.kind == Kind::fails)
        decided.kind = Kind::fails;
    else if (x.kind == Kind::value && y.kind == Kind::value)
        return std::nullopt;
    return decided;
}

} // namespace oracle
