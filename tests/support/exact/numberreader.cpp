// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "numberreader.h"

#include <algorithm>

namespace oracle {

namespace {

// Gives the index just past the digits, or `at` itself when there are none; `at` may equal
// text.size().
std::size_t digitsFrom(std::string_view text, std::size_t at)
{
    std::size_t end = at;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    return end;
}

} // namespace

// The digit fields are views into `text`, so its characters must outlive the result.
WrittenNumber readNumber(std::string_view text)
{
    WrittenNumber number;
    std::size_t end = digitsFrom(text, 0);
    number.integerDigits = text.substr(0, end);
    if (end < text.size() && text[end] == '.') {
        const std::size_t fractionEnd = digitsFrom(text, end + 1);
        number.fractionDigits = text.substr(end + 1, fractionEnd - end - 1);
        end = fractionEnd;
    }
    // A lone "." gets here with both parts empty; the default result's length 0 reports no number.
    if (number.integerDigits.empty() && number.fractionDigits.empty())
        return {};
    if (end < text.size() && (text[end] == 'e' || text[end] == 'E')) {
        std::size_t at = end + 1;
        const bool negative = at < text.size() && text[at] == '-';
        if (at < text.size() && (text[at] == '+' || text[at] == '-'))
            ++at;
        const std::size_t exponentEnd = digitsFrom(text, at);
        // `end` moves past the e only when digits follow, so "2e+" has length 1.
        if (exponentEnd > at) {
            long long exponent = 0;
            // Tests before multiplying, so nothing overflows: 2*10^17 followed by 5 exceeds
            // (maxExponent - 5) / 10 and saturates, and later digits keep it at maxExponent while
            // still being consumed.
            for (std::size_t i = at; i < exponentEnd; ++i)
                exponent = exponent > (maxExponent - (text[i] - '0')) / 10
                               ? maxExponent
                               : exponent * 10 + (text[i] - '0');
            number.exponent = negative ? -exponent : exponent;
            end = exponentEnd;
        }
    }
    number.length = end;
    return number;
}

} // namespace oracle
