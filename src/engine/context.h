// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mpfr.h>

// The exponent range a calculation runs in, set by the engine rather than left to MPFR's
// defaults: the widest the library allows, so that a value far outside the range a result may
// take (9^9^9, 1e-6000*1e-6000) is still held as an interval and read for what it is, too large
// or the tiny value it is, rather than as an infinity or a zero. Only a value within about
// 2^-(2^62) of zero, where MPFR can no longer tell it from zero, is refused (Refusal::tooSmall).
// The precision is the other half of the context, carried by each value (number.h).
namespace evaluator {

// Sets the range for this thread and clears MPFR's flags: each calculation begins with it. The
// range stays set afterwards, so that the values a calculation gives stay valid operands.
void enterContext();

} // namespace evaluator
