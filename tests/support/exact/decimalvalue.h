// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "outcome.h"

#include <boost/multiprecision/cpp_dec_float.hpp>

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <string_view>

// The evaluator's results checked where functions take part: the same expressions computed with
// Boost.Multiprecision's decimal floating point at 100 digits, a different implementation of
// every operation and function from the evaluator's rationals and intervals. Its values are
// right to far more than the 0..9 places compared, except next to a decision: where a divisor,
// a root's or logarithm's operand, a tangent's pole, an inverse sine's end or a factorial's
// whole number lies within about 10^-50 of the value, the outcome is `unsure`, as 100 digits
// cannot tell there what the evaluator decides exactly. Numbers below 1e-40, which a sum would
// lose, and values of 1e40 or more (so angles of many turns too) are unsure.
namespace decimal {

using Real = boost::multiprecision::cpp_dec_float_100;

using Kind = oracle::Kind;

struct Outcome : oracle::Outcome<Real>
{
    // The value went through π or a function, so 100 digits may round it onto a whole number, a
    // zero or a pole that the true value only lies near: that is no decision either.
    bool approximate = false;
};

using Function = oracle::Function;

Outcome number(std::string_view integerDigits, std::string_view fractionDigits,
               long long exponent = 0);
Outcome pi();
Outcome negate(const Outcome &x);
Outcome add(const Outcome &x, const Outcome &y);
Outcome subtract(const Outcome &x, const Outcome &y);
Outcome multiply(const Outcome &x, const Outcome &y);
Outcome divide(const Outcome &x, const Outcome &y);
Outcome raise(const Outcome &base, const Outcome &exponent);
Outcome percent(const Outcome &x);
Outcome factorial(const Outcome &x);
Outcome apply(Function function, const Outcome &x);
Outcome minimum(const Outcome &x, const Outcome &y);
Outcome maximum(const Outcome &x, const Outcome &y);
// x to n decimal places, half away from zero, n whole from -1000 to 1000; unsure within about
// 10^-50 of a tie, and beyond 40 places.
Outcome round(const Outcome &x, const Outcome &places);

// Compares what the evaluator shows for the expression (evaluator::evaluateRounded) with the
// outcome at every place count from 0 to 9, leaving out values within 10^-40 of a tie (relative
// to the value's size) and values of 10^40 or more: an empty text on agreement, otherwise what
// differs. `compared` counts the place counts compared.
QByteArray compare(const Outcome &expected, QStringView expression, int *compared = nullptr);

} // namespace decimal
