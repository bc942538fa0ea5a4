// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "number.h"
#include "program.h"

// What the work of a line is counted in, and what each step costs.
namespace evaluator {

// The work of a line is counted in units of about one bit times one operation: an operation on
// exact values costs by the size of its operands (exactWork), one on approximate values its
// precision in bits times its weight (approximateWeight). A unit is of the order of a nanosecond on
// the machines the program is measured on (docs/performance.md), but it is a count, not a time:
// every machine refuses the same lines.
//
// A line may take a fixed amount of work and an amount for each of its characters: the longest
// line a box holds (32,767 characters) then gets about 5.6e7 units, under a tenth of a second
// on the slowest machine measured, while a long everyday line, or one of megabytes from a file,
// is never refused for being long.
inline constexpr double workForAnyLine = 3e7;
inline constexpr double workPerCharacter = 800;

// The work of reading the size of a kept value, in planning a run: a few small MPFR operations.
inline constexpr double planningWork = 200;

// The work of an operation on approximate values at `bits` of precision, per bit.
double approximateWeight(const Node &node, double bits);

// The size of an exact value in GMP's limbs of 64 bits: its rational part and the coefficients of
// its irrational terms.
double exactLimbs(const Number &x);

// The work of an operation on one exact operand, beside the other operand where there is one.
double exactWork(const Node &node, const Number &x, const Number *other);

// The work of a step that grows with its operands' sizes beyond exactWork's count: an exact
// power, a square root's trial division, the reduction of a huge angle, the logarithm of a large
// number. Counted before the step runs, so that no step runs past the budget. `second` is the
// second operand, or null.
double operandWork(const Node &node, const Number *first, const Number *second, double bits);

} // namespace evaluator
