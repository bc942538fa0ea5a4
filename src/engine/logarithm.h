// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gmpxx.h>
#include <mpfi.h>

#include <compare>
#include <optional>
#include <vector>

// Logarithms of rationals in an exact form: lg(a/b) and ln(a/b) are sums of whole multiples of
// the logarithms of the primes in a and b. The logarithms of distinct primes are linearly
// independent over the algebraic numbers (Baker), and so are 1 and π beside the natural ones;
// so a sum of such terms with coefficients q√r is zero only when every coefficient is, and an
// exact value that holds them is decided as exactly as one that holds roots. Base 10 keeps one
// basis of its own: lg 5 is 1 - lg 2, so that lg 2 + lg 5 is the rational 1. The two bases are
// never mixed in one value (whether ln 2 - lg 2·ln 10 vanishes is plain, but a sum of ln 2 and
// lg 2 is no rational combination of either basis), and neither is mixed with π under base 10.
namespace evaluator {

enum class LogBase : unsigned char
{
    none, // no logarithm: the term is q·√r·π^k
    common,
    natural,
};

// The logarithm factor of an exact term: log of a prime in a base, or none.
struct Logarithm
{
    LogBase base = LogBase::none;
    unsigned long prime = 0;

    explicit operator bool() const { return base != LogBase::none; }
    auto operator<=>(const Logarithm &) const = default;
};

// The primes that whole numbers are divided by to factor them: those below 2^16.
const std::vector<unsigned long> &trialPrimes();

// A value's logarithm as its rational part and the multiples of the logarithms of primes, in the
// order of the primes.
struct LogarithmForm
{
    mpq_class rational;
    std::vector<std::pair<Logarithm, mpq_class>> multiples;
};

// log_base(v) for a positive rational v, where the primes of its numerator and denominator are
// found by trial division within a bounded number of divisions; nothing otherwise. The divisions
// tried are counted (takeLogarithmWork).
std::optional<LogarithmForm> logarithmOf(const mpq_class &v, LogBase base);

// The logarithm in an interval at the precision of `out`; counted (takeLogarithmWork) where it
// is computed rather than taken from the few kept.
void logarithmBounds(const Logarithm &log, mpfi_ptr out);

// The work spent on exact logarithms since the last call, per thread, in the evaluator's units
// (cost.h): the trial divisions that found their primes and the intervals computed of them,
// which an exact value's operations do not show in its size. The count starts again at zero.
double takeLogarithmWork();

} // namespace evaluator
