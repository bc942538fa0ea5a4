// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include "logarithm.h"

#include <gmp.h>
#include <gmpxx.h>
#include <mpfi.h>

#include <cstddef>
#include <optional>
#include <vector>

// The exact value: a rational and a few irrational terms q·√r·π^k or q·√r·log p, in one
// canonical order, so that two values are equal exactly when their forms are. This unit keeps
// the form and its arithmetic on plain GMP rationals: the order and the merging of like terms,
// products and inverses of terms, exact roots and square-free parts, rounding of a rational, the
// reduction of an angle in degrees, and the interval that holds such a value at a precision.
// It knows nothing of approximations or of the number that holds one or the other (number.h).
namespace evaluator {

// The most bits an exact value takes: the bits of the numerators and denominators of all its
// coefficients together (exactSize counts them, the one place that does). Every whole number in
// the range (10^10000 < 2^33220) fits, so a whole angle of any size typed or summed reduces
// exactly modulo 360 and π·1e4931+0.3-π·1e4931 is 0.3, and so does a whole number beside a
// fraction of 1e-10001 (3+1e-10001 is exactly no whole number); beyond it a value is
// approximated, so that a line built to make fractions grow (1/3/7/11/13/...) still takes a
// bounded time for each operation.
inline constexpr std::size_t exactBits = 67'000;

// The most irrational terms an exact value keeps. School mathematics needs two ((√6+√2)/4); a
// few more let sums of such values stay exact, while a product, which multiplies every term by
// every other, stays cheap.
inline constexpr std::size_t mostTerms = 8;

// The largest power of π, either way, that an exact term keeps: enough for the π² and 1/π of
// formulas; a higher power is approximated.
inline constexpr int mostPiPower = 4;

// The largest denominator of an exponent tried for an exact root: 4^0.5 = 2, 27^(1/3) = 3.
inline constexpr unsigned long mostRootDegree = 64;

// An irrational part of an exact value: coefficient · √radicand · π^piPower · log, where radicand
// is a square-free whole number, log the logarithm of a prime or none (then radicand and piPower
// are not both 1 and 0), and a term with a logarithm has no power of π (logarithm.h).
struct Term
{
    mpq_class coefficient;
    unsigned long radicand = 1;
    int piPower = 0;
    Logarithm log;
};

// Exact values as lists of terms, the rational part among them as the term √1·π^0 where a
// function says so.
using Terms = std::vector<Term>;

inline std::size_t bits(mpq_srcptr v)
{
    return mpz_sizeinbase(mpq_numref(v), 2) + mpz_sizeinbase(mpq_denref(v), 2);
}

// The canonical order of terms: by piPower, then radicand, then logarithm.
inline bool ordered(const Term &a, const Term &b)
{
    if (a.piPower != b.piPower)
        return a.piPower < b.piPower;
    return a.radicand != b.radicand ? a.radicand < b.radicand : a.log < b.log;
}

inline bool sameFactor(const Term &a, const Term &b)
{
    return a.piPower == b.piPower && a.radicand == b.radicand && a.log == b.log;
}

// The size of an exact value: the bits of all its coefficients, the one count that exactBits
// bounds. It and formHolds are asked after every exact operation, so they are inline.
inline std::size_t exactSize(mpq_srcptr rational, const Terms &terms)
{
    std::size_t size = bits(rational);
    for (const Term &term : terms)
        size += bits(term.coefficient.get_mpq_t());
    return size;
}

// Whether terms, each a valid term, make an exact form whose zero is decided by its coefficients:
// logarithms of one base only, and no power of π beside them (logarithm.h).
inline bool formHolds(const Terms &terms)
{
    LogBase base = LogBase::none;
    bool pi = false;
    for (const Term &term : terms) {
        pi = pi || term.piPower != 0;
        if (!term.log)
            continue;
        if (base != LogBase::none && term.log.base != base)
            return false;
        base = term.log.base;
    }
    return base == LogBase::none || !pi;
}

// Whether the rational and the terms are an exact value's canonical form: the rational and every
// coefficient in lowest terms, the coefficients not zero, the terms of the forms Term allows
// (square-free as far as a few small squares tell), in order, distinct, at most mostTerms.
bool isCanonical(mpq_srcptr rational, const Terms &terms);

// The rational part and the terms of an exact value as one list, the rational first unless zero.
Terms allTerms(mpq_srcptr rational, const Terms &terms);

// The sum of the terms, like ones collected: the canonical terms, with the rational part taken
// out into `rational`.
Terms collectTerms(Terms terms, mpq_ptr rational);

// a · b for two terms; false when the product is no term that an exact value keeps.
bool multiplyTerms(const Term &a, const Term &b, Term &product);

// 1 / t for a term without a logarithm (no exact form holds the inverse of a logarithm).
Term inverseTerm(const Term &t);

// Whether two exact values are equal: their forms are unique.
bool equalForms(mpq_srcptr xRational, const Terms &xTerms, mpq_srcptr yRational,
                const Terms &yTerms);

// The rational q with x = q·y, for an exact y that holds a logarithm, where there is one
// (lg 8 / lg 2 = 3, (2 - 2 lg 2) / (1 - lg 2) = 2: a change of base); nothing otherwise.
std::optional<mpq_class> proportion(mpq_srcptr xRational, const Terms &xTerms, mpq_srcptr yRational,
                                    const Terms &yTerms);

// The interval of an exact value at the precision of `out`.
void boundsOfForm(mpq_srcptr rational, const Terms &terms, mpfi_ptr out);

// Whether the exact value v is a perfect nth power of a rational; its root goes to `root`.
bool exactRoot(mpq_srcptr v, unsigned long n, mpq_ptr root);

// √v for a positive rational v that is no square, as the term s √r / b where its square-free
// part is found: √(a/b) = √(ab) / b; nothing where the search cannot tell.
std::optional<Term> squareRootTerm(mpq_srcptr v);

// v rounded to `places` decimal places, half away from zero, into `rounded`.
void roundRational(mpq_srcptr v, long places, mpq_ptr rounded);

// The angle in degrees, reduced exactly into [0, 360): whole degrees are then compared with
// the angles where a function's value is exact.
void reduceDegrees(mpq_ptr angle);

// The reduced exact angle as a whole number of degrees, or -1 when it is no whole number.
long wholeDegrees(mpq_srcptr angle);

} // namespace evaluator
