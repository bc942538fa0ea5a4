// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <mpfr.h>

// The exponent range a calculation runs in, set by the engine rather than left to MPFR's
// defaults: the widest the library allows, so that a value far outside the range a result may
// take (9^9^9, 1e-6000*1e-6000) is still held as an interval and read for what it is, too large
// or the tiny value it is, rather than as an infinity or a zero. Only a value within about
// 2^-(2^62) of zero, where MPFR can no longer tell it from zero, is refused (Refusal::tooSmall).
// The precision is the other half of the context: the levels a line is tried at, below, each
// carried by the values computed at it (number.h).
namespace evaluator {

// The range's upper end: magnitudes below 10^rangeDecades. It holds 1000! (about 4e2567) and any
// number a person types, and keeps every value's cost bounded.
inline constexpr long long rangeDecades = 10'000;

// The precisions, in bits, that an evaluation is tried at: the first, about 77 digits, leaves
// room over a result's 50 and almost always decides; each next one is four times finer, so that
// a line needing more is evaluated only a few times; the last, about 4900 digits, is the finest
// tried, beyond which a decision is refused as undecided.
inline constexpr int precisionLevels = 4;
inline constexpr mpfr_prec_t firstPrecisionBits = 256;
constexpr mpfr_prec_t precisionBits(int level)
{
    return firstPrecisionBits << (2 * level);
}

// Sets the range for this thread and clears MPFR's flags: each calculation begins with it. The
// range stays set afterwards, so that the values a calculation gives stay valid operands.
void enterContext();

} // namespace evaluator
