// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "cost.h"

#include <algorithm>
#include <cmath>

namespace evaluator {

// The cost of an operation on approximate values, per bit of precision: elementary arithmetic
// about 1 to 4; a root about a product's; the functions that need a series or an argument
// reduction grow faster than the precision, with about √(p/64) terms of p bits each (MPFI at
// 256 to 16384 bits: cos, log and exp take about 5 µs at 256 bits and 1 to 2 ms at 16384; the
// inverse sine and tangent about 1.3 times as much).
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
        case Function::arctan: // about 1.3 times a sine's (2.3 ms at 16384 bits)
            return 2 * series;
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

// The work of an operation on an exact operand of n limbs beside one of m: sums of whole
// numbers, signs and the reduction of an angle grow as n; GMP's products, quotients and common
// divisors, and so sums of fractions, as n times the square root of the smaller size, which is
// n^1.5 for operands alike (a quotient of two 500-limb rationals takes some 60 µs) and linear
// beside a small one (1/3/7/11/... divides a growing fraction by one limb at each step).
double exactWork(const Node &node, const Number &x, const Number *other)
{
    const double limbs = exactLimbs(x);
    const double smaller = other ? std::min(limbs, std::max(exactLimbs(*other), 1.0)) : limbs;
    const double product = limbs <= 2 ? 2 * limbs : 2 * limbs * std::sqrt(smaller);
    switch (node.op) {
    case Op::multiply:
    case Op::divide:
    case Op::power:
    case Op::square:
    case Op::cube:
    case Op::addShare:
    case Op::subtractShare:
    case Op::round:
        return product;
    case Op::add:
    case Op::subtract:
        // A sum of fractions takes the common divisor of their denominators (mpq_add of two
        // 1,040-limb fractions about 100 µs).
        return x.isExact() && mpz_size(mpq_denref(x.rational())) > 1 ? 1.5 * product : 2 * limbs;
    default:
        return 2 * limbs;
    }
}

namespace {

// The divisions of a square root's trial division (exact.cpp's squareFree): one for each prime
// below 2^16 and below the square root of a radicand of up to 128 bits, each about 6 ns; of a
// larger one only the 25 primes below 100, each a division of all its limbs, and the powers
// found taken out at once.
double trialDivisionWork(const Number &x)
{
    const double radicandBits = double(mpz_sizeinbase(mpq_numref(x.rational()), 2) +
                                       mpz_sizeinbase(mpq_denref(x.rational()), 2));
    constexpr double primesBelow2To16 = 6542;
    if (radicandBits <= 128)
        return 6 * std::min(primesBelow2To16, std::exp2(radicandBits / 2));
    const double limbs = radicandBits / 64;
    return 25 * 4 * limbs + 4 * limbs * std::sqrt(limbs);
}

// The reduction of an angle of magnitude 2^e radians by 2π, at p bits, where the interval is
// narrower than a turn (a wider one is [-1, 1] without a reduction): about 0.04 e (e + p) units,
// π being needed to e + p bits (41 ms for e = 33,300 at 256 bits).
double reductionWork(const Number &x, double bits)
{
    if (x.isRational())
        return 0; // reduced exactly modulo 360 first
    const Extent extent = extentOf(x);
    if (extent.magnitude == Extent::none || extent.magnitude <= 0)
        return 0;
    const auto magnitude = double(extent.magnitude);
    const double width = x.isExact() ? magnitude - bits : double(extent.width);
    if (width >= 3)
        return 0;
    return 0.04 * magnitude * (magnitude + bits);
}

std::size_t bitsOf(mpq_srcptr v)
{
    return mpz_sizeinbase(mpq_numref(v), 2) + mpz_sizeinbase(mpq_denref(v), 2);
}

// The number of irrational terms and rational parts of an exact value.
double partsOf(const Number &x)
{
    return double(x.terms().size() + 1);
}

} // namespace

double operandWork(const Node &node, const Number *first, const Number *second, double bits)
{
    switch (node.op) {
    case Op::power:
    case Op::square:
    case Op::cube: {
        // An exact power by repeated squaring: each squaring multiplies every part by every
        // other, up to the size the value may take.
        if (!first->isExact())
            return 0;
        double exponent = node.op == Op::square ? 2 : 3;
        if (node.op == Op::power) {
            if (!second->isRational() || mpz_cmp_ui(mpq_denref(second->rational()), 1) != 0 ||
                mpz_cmpabs_ui(mpq_numref(second->rational()), exactBits) > 0)
                return 0;
            exponent = std::abs(mpz_get_d(mpq_numref(second->rational())));
        }
        const double limbs = exponent * exactLimbs(*first);
        if (first->isRational()) {
            // mpz_pow_ui, where the power fits the exact size (else it is approximated): the
            // last squaring dominates, of half the power's size.
            const double powerLimbs = exponent * double(bitsOf(first->rational())) / 64;
            if (powerLimbs * 64 > double(exactBits))
                return 0;
            return 0.5 * powerLimbs * std::sqrt(powerLimbs);
        }
        const double parts = partsOf(*first);
        const double most = std::min(limbs, double(exactBits) / 64 * parts);
        return 3 * std::log2(exponent + 1) * parts * parts * most * std::sqrt(most);
    }
    case Op::function:
        switch (node.function) {
        case Function::squareRoot:
            return first->isRational() ? trialDivisionWork(*first) : 0;
        case Function::sin:
        case Function::cos:
        case Function::tan:
        case Function::cot:
            return reductionWork(*first, bits);
        case Function::commonLog:
        case Function::naturalLog: {
            // The powers of ten taken out of a whole numerator or denominator, and the
            // conversion of a large value.
            const double limbs = exactLimbs(*first);
            return limbs <= 2 ? 0 : 4 * limbs * std::sqrt(limbs);
        }
        default:
            return 0;
        }
    default:
        return 0;
    }
}

} // namespace evaluator
