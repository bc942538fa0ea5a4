// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "exact.h"

#include "scoped.h"

#include <algorithm>
#include <cstdlib>
#include <numeric>
#include <utility>

namespace evaluator {

bool isCanonical(mpq_srcptr rational, const Terms &terms)
{
    const auto lowestTerms = [](mpq_srcptr q) {
        Whole common;
        mpz_gcd(common.z, mpq_numref(q), mpq_denref(q));
        return mpz_sgn(mpq_denref(q)) > 0 && mpz_cmp_ui(common.z, 1) == 0;
    };
    if (!lowestTerms(rational) || terms.size() > mostTerms || !formHolds(terms))
        return false;
    for (std::size_t i = 0; i < terms.size(); ++i) {
        const Term &t = terms[i];
        if (sgn(t.coefficient) == 0 || !lowestTerms(t.coefficient.get_mpq_t()))
            return false;
        if (t.radicand < 1 || t.radicand % 4 == 0 || t.radicand % 9 == 0 || t.radicand % 25 == 0)
            return false;
        if (t.radicand == 1 && t.piPower == 0 && !t.log)
            return false;
        if (std::abs(t.piPower) > mostPiPower)
            return false;
        if (t.log && (t.log.prime < 2 || (t.log.base == LogBase::common && t.log.prime == 5)))
            return false;
        if (i != 0 && !ordered(terms[i - 1], t))
            return false;
    }
    return true;
}

Terms allTerms(mpq_srcptr rational, const Terms &terms)
{
    Terms all;
    all.reserve(terms.size() + 1);
    if (mpq_sgn(rational) != 0)
        all.push_back({mpq_class(rational), 1, 0, {}});
    all.insert(all.end(), terms.begin(), terms.end());
    return all;
}

Terms collectTerms(Terms terms, mpq_ptr rational)
{
    std::sort(terms.begin(), terms.end(), ordered);
    Terms merged;
    merged.reserve(terms.size());
    for (Term &term : terms) {
        if (!merged.empty() && sameFactor(merged.back(), term))
            merged.back().coefficient += term.coefficient;
        else
            merged.push_back(std::move(term));
        if (sgn(merged.back().coefficient) == 0)
            merged.pop_back();
    }
    mpq_set_ui(rational, 0, 1);
    const auto whole = std::find_if(merged.begin(), merged.end(), [](const Term &t) {
        return t.radicand == 1 && t.piPower == 0 && !t.log;
    });
    if (whole != merged.end()) {
        mpq_set(rational, whole->coefficient.get_mpq_t());
        merged.erase(whole);
    }
    return merged;
}

bool multiplyTerms(const Term &a, const Term &b, Term &product)
{
    if (a.log && b.log)
        return false; // a product of logarithms

    // √r · √s = g √((r/g)(s/g)) for g = gcd(r, s), and (r/g)(s/g) is square-free again.
    const unsigned long common = std::gcd(a.radicand, b.radicand);
    unsigned long radicand = 0;
    if (__builtin_mul_overflow(a.radicand / common, b.radicand / common, &radicand))
        return false;
    const int piPower = a.piPower + b.piPower;
    const Logarithm log = a.log ? a.log : b.log;
    if (std::abs(piPower) > mostPiPower || (log && piPower != 0))
        return false;
    product.coefficient = a.coefficient * b.coefficient * common;
    product.radicand = radicand;
    product.piPower = piPower;
    product.log = log;
    return true;
}

Term inverseTerm(const Term &t)
{
    // 1 / (q √r π^k) = √r / (q r) · π^-k
    return Term{1 / (t.coefficient * t.radicand), t.radicand, -t.piPower, {}};
}

bool equalForms(mpq_srcptr xRational, const Terms &xTerms, mpq_srcptr yRational,
                const Terms &yTerms)
{
    if (!mpq_equal(xRational, yRational) || xTerms.size() != yTerms.size())
        return false;
    for (std::size_t i = 0; i < xTerms.size(); ++i) {
        const Term &a = xTerms[i];
        const Term &b = yTerms[i];
        if (!sameFactor(a, b) || a.coefficient != b.coefficient)
            return false;
    }
    return true;
}

std::optional<mpq_class> proportion(mpq_srcptr xRational, const Terms &xTerms, mpq_srcptr yRational,
                                    const Terms &yTerms)
{
    const auto first =
        std::find_if(yTerms.begin(), yTerms.end(), [](const Term &term) { return bool(term.log); });
    const auto match = std::find_if(xTerms.begin(), xTerms.end(), [&first](const Term &term) {
        return sameFactor(term, *first);
    });
    if (match == xTerms.end() || xTerms.size() != yTerms.size())
        return std::nullopt;
    const mpq_class ratio = match->coefficient / first->coefficient;
    if (mpq_class(xRational) != ratio * mpq_class(yRational))
        return std::nullopt;
    for (std::size_t i = 0; i < xTerms.size(); ++i) {
        const Term &a = xTerms[i];
        const Term &b = yTerms[i];
        if (!sameFactor(a, b) || a.coefficient != ratio * b.coefficient)
            return std::nullopt;
    }
    return ratio;
}

void boundsOfForm(mpq_srcptr rational, const Terms &terms, mpfi_ptr out)
{
    mpfi_set_q(out, rational);
    if (terms.empty())
        return;
    const mpfr_prec_t precision = mpfi_get_prec(out);
    Interval term(precision);
    Interval factor(precision);
    Interval pi(precision);
    mpfi_const_pi(pi.i);
    for (const Term &t : terms) {
        mpfi_set_q(term.i, t.coefficient.get_mpq_t());
        if (t.radicand != 1) {
            mpfi_set_ui(factor.i, t.radicand);
            mpfi_sqrt(factor.i, factor.i);
            mpfi_mul(term.i, term.i, factor.i);
        }
        for (int k = 0; k < std::abs(t.piPower); ++k) {
            if (t.piPower > 0)
                mpfi_mul(term.i, term.i, pi.i);
            else
                mpfi_div(term.i, term.i, pi.i);
        }
        if (t.log) {
            logarithmBounds(t.log, factor.i);
            mpfi_mul(term.i, term.i, factor.i);
        }
        mpfi_add(out, out, term.i);
    }
}

bool exactRoot(mpq_srcptr v, unsigned long n, mpq_ptr root)
{
    if (mpq_sgn(v) < 0 && n % 2 == 0)
        return false;
    // Most numbers are no square, and GMP tells so without computing a root.
    if (n == 2 && (!mpz_perfect_square_p(mpq_numref(v)) || !mpz_perfect_square_p(mpq_denref(v))))
        return false;
    Whole numerator;
    Whole denominator;
    if (!mpz_root(numerator.z, mpq_numref(v), n) || !mpz_root(denominator.z, mpq_denref(v), n))
        return false;
    mpz_set(mpq_numref(root), numerator.z);
    mpz_set(mpq_denref(root), denominator.z);
    return true; // already in lowest terms, as v is
}

namespace {

// A radicand is divided by the trial primes (those below 2^16) to find its square factors, so
// that a rest below 2^48 left over without such a factor is 1, a prime, a product of two
// distinct primes or the square of one.
// A radicand fits in 64 bits, so a rest of more than restBits bits can only be a square times
// one: such a rest stops the search before the primes above smallPrimeLimit, each of which
// costs a division of the whole rest.
constexpr unsigned long smallPrimeLimit = 100;
constexpr std::size_t restBits = 128;

// n = s² r with r square-free and fitting in an unsigned long; false where the search cannot
// tell (a large rest without small prime factors).
bool squareFree(mpz_srcptr n, mpz_ptr s, unsigned long &r)
{
    Whole rest;
    mpz_set(rest.z, n);
    mpz_set_ui(s, 1);
    Whole squareFreePart;
    mpz_set_ui(squareFreePart.z, 1);
    bool searched = true; // every trial prime was tried, or the rest is 1 or a prime
    for (const unsigned long p : trialPrimes()) {
        if (mpz_cmp_ui(rest.z, p * p) < 0)
            break; // the rest has no prime factor below its square root
        if (p > smallPrimeLimit && mpz_sizeinbase(rest.z, 2) > restBits) {
            searched = false;
            break;
        }
        if (!mpz_divisible_ui_p(rest.z, p))
            continue;
        // All of p's powers at once: 10^9999 has 9999 factors 2, each a division of the rest.
        Whole prime;
        mpz_set_ui(prime.z, p);
        const mp_bitcnt_t count = mpz_remove(rest.z, rest.z, prime.z);
        if (count >= 2) {
            Whole power;
            mpz_ui_pow_ui(power.z, p, count / 2);
            mpz_mul(s, s, power.z);
        }
        if (count % 2 == 1)
            mpz_mul_ui(squareFreePart.z, squareFreePart.z, p);
    }
    if (mpz_perfect_square_p(rest.z)) {
        Whole root;
        mpz_sqrt(root.z, rest.z);
        mpz_mul(s, s, root.z);
    } else if (searched && mpz_sizeinbase(rest.z, 2) <= 48) {
        mpz_mul(squareFreePart.z, squareFreePart.z, rest.z);
    } else {
        return false;
    }
    if (!mpz_fits_ulong_p(squareFreePart.z))
        return false;
    r = mpz_get_ui(squareFreePart.z);
    return true;
}

} // namespace

std::optional<Term> squareRootTerm(mpq_srcptr v)
{
    Whole product;
    mpz_mul(product.z, mpq_numref(v), mpq_denref(v));
    Term term;
    Whole s;
    if (!squareFree(product.z, s.z, term.radicand))
        return std::nullopt;
    mpq_set_z(term.coefficient.get_mpq_t(), s.z);
    mpz_set(mpq_denref(term.coefficient.get_mpq_t()), mpq_denref(v));
    term.coefficient.canonicalize();
    return term;
}

void roundRational(mpq_srcptr v, long places, mpq_ptr rounded)
{
    Whole scale;
    mpz_ui_pow_ui(scale.z, 10, static_cast<unsigned long>(places < 0 ? -places : places));
    Rational scaled;
    mpq_abs(scaled.q, v);
    Rational factor;
    mpq_set_z(factor.q, scale.z);
    if (places >= 0)
        mpq_mul(scaled.q, scaled.q, factor.q);
    else
        mpq_div(scaled.q, scaled.q, factor.q);
    // floor(|v| * 10^places + 1/2), with the sign of v
    Rational half;
    mpq_set_ui(half.q, 1, 2);
    mpq_add(scaled.q, scaled.q, half.q);
    Whole whole;
    mpz_fdiv_q(whole.z, mpq_numref(scaled.q), mpq_denref(scaled.q));
    if (mpq_sgn(v) < 0)
        mpz_neg(whole.z, whole.z);
    mpq_set_z(rounded, whole.z);
    if (places >= 0)
        mpq_div(rounded, rounded, factor.q);
    else
        mpq_mul(rounded, rounded, factor.q);
}

void reduceDegrees(mpq_ptr angle)
{
    Whole turns;
    Whole scaled;
    mpz_mul_ui(scaled.z, mpq_denref(angle), 360);
    mpz_fdiv_q(turns.z, mpq_numref(angle), scaled.z);
    mpz_submul(mpq_numref(angle), turns.z, scaled.z);
    mpq_canonicalize(angle);
}

long wholeDegrees(mpq_srcptr angle)
{
    return mpz_cmp_ui(mpq_denref(angle), 1) == 0 ? mpz_get_si(mpq_numref(angle)) : -1;
}

} // namespace evaluator
