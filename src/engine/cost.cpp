// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cost.h"

#include <cmath>

namespace evaluator {

// The cost of an operation on approximate values, per bit of precision: elementary arithmetic
// about 1 to 4; a root about a product's; the functions that need a series or an argument
// reduction grow faster than the precision, with about √(p/64) terms of p bits each (MPFI at
// 256 to 16384 bits: cos, log and exp take about 10 µs at 256 bits and 1.5 to 3.5 ms at 16384;
// MPFR's inverse sine and tangent several times more).
double approximateWeight(const Node &node, double bits)
{
    const double series = 16 * std::sqrt(bits / 64);
    switch (node.op) {
    case Op::number:
    case Op::small:
    case Op::name:
    case Op::pi: // MPFR keeps π once computed
    case Op::negate:
    case Op::add:
    case Op::subtract:
    case Op::percent:
    case Op::minimum:
    case Op::maximum:
        return 1;
    case Op::square:
    case Op::cube:
    case Op::multiply:
    case Op::divide:
    case Op::addShare:
    case Op::subtractShare:
    case Op::round:
        return 4;
    case Op::factorial:
        return 8;
    case Op::power: // a logarithm and an exponential
        return 2 * series;
    case Op::function:
        switch (node.function) {
        case Function::absolute:
            return 1;
        case Function::squareRoot:
        case Function::cubeRoot:
            return 8;
        case Function::commonLog: // a logarithm and a quotient
            return 2 * series;
        case Function::arcsin:
        case Function::arccos:
            return 5 * series;
        case Function::arctan:
            return 10 * series;
        default:
            return series;
        }
    }
    return series;
}

double exactLimbs(const Number &x)
{
    if (!x.isExact())
        return 0;
    const auto limbsOf = [](mpq_srcptr q) {
        return double(mpz_size(mpq_numref(q)) + mpz_size(mpq_denref(q)));
    };
    double limbs = limbsOf(x.rational());
    for (const Term &term : x.terms())
        limbs += limbsOf(term.coefficient.get_mpq_t());
    return limbs;
}

// The work of an operation on an exact operand of n limbs: sums, signs and the reduction of an
// angle grow as n; GMP's products, quotients and common divisors about as n^1.5 over the sizes
// an exact value may take (a quotient of two 500-limb rationals takes some 60 µs).
double exactWork(const Node &node, const Number &x)
{
    const double limbs = exactLimbs(x);
    switch (node.op) {
    case Op::multiply:
    case Op::divide:
    case Op::power:
    case Op::square:
    case Op::cube:
    case Op::addShare:
    case Op::subtractShare:
    case Op::round:
        return limbs <= 2 ? 2 * limbs : 2 * limbs * std::sqrt(limbs);
    default:
        return 2 * limbs;
    }
}

} // namespace evaluator
