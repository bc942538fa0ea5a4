// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <cstddef>
#include <string_view>

namespace oracle {

// A decimal number at the start of ASCII text, as the expression language writes one: digits
// with at most one point and at least one digit (12, 1.5, .5, 5.), then perhaps an exponent, e or
// E with an optional sign and at least one digit ("1e" and "1e+" are the number 1 followed by
// other text). No sign before it: that is the grammar's. Read here on its own rather than by the
// program's reader, so that the values the oracles start from do not come from the code under
// test.
struct WrittenNumber
{
    std::string_view integerDigits;  // leading zeros included
    std::string_view fractionDigits; // trailing zeros included
    long long exponent = 0;          // saturated at +-maxExponent
    std::size_t length = 0;          // characters taken; 0 when the text starts with no number
};

// The largest exponent told apart, as the program documents for what it reads (2*10^18): a
// value far below 1e-10000 keeps its value, so 1e-600022222222222222 must be read as written.
inline constexpr long long maxExponent = 2'000'000'000'000'000'000;

WrittenNumber readNumber(std::string_view text);

} // namespace oracle
