// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <gmp.h>
#include <mpfi.h>
#include <mpfr.h>

// GMP, MPFR and MPFI values with their storage, freed on leaving the scope: the temporaries of
// the exact and the approximate arithmetic.
namespace evaluator {

struct Rational
{
    mpq_t q;
    Rational() { mpq_init(q); }
    ~Rational() { mpq_clear(q); }
    Rational(const Rational &) = delete;
    Rational &operator=(const Rational &) = delete;
};

struct Whole
{
    mpz_t z;
    Whole() { mpz_init(z); }
    ~Whole() { mpz_clear(z); }
    Whole(const Whole &) = delete;
    Whole &operator=(const Whole &) = delete;
};

struct Interval
{
    mpfi_t i;
    explicit Interval(mpfr_prec_t bits) { mpfi_init2(i, bits); }
    ~Interval() { mpfi_clear(i); }
    Interval(const Interval &) = delete;
    Interval &operator=(const Interval &) = delete;
};

struct Real
{
    mpfr_t r;
    explicit Real(mpfr_prec_t bits) { mpfr_init2(r, bits); }
    ~Real() { mpfr_clear(r); }
    Real(const Real &) = delete;
    Real &operator=(const Real &) = delete;
};

} // namespace evaluator
