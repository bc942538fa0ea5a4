// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logarithm.h"

#include <cmath>
#include <map>

namespace evaluator {

namespace {

constexpr unsigned long trialPrimeLimit = 1UL << 16;

// The primes tried on a rest of any size; beyond them only a rest that fits in one limb is
// divided further, so that a number of thousands of digits costs a few dozen divisions.
constexpr unsigned long smallPrimeLimit = 100;

// A proven primality test for a rest that fits in a limb; GMP answers 2 only where it is sure.
constexpr int primalityRounds = 25;
constexpr double primalityWork = 2000;

thread_local double factoringWork = 0;

double limbs(const mpz_class &z)
{
    return double(mpz_size(z.get_mpz_t()));
}

// Adds the primes of the whole number n > 0, each with its multiplicity times `sign`, to
// `exponents`; false when a rest remains that is neither 1 nor proven prime.
bool addFactors(mpz_class n, long sign, std::map<unsigned long, mpz_class> &exponents)
{
    const auto record = [&](unsigned long prime, unsigned long count) {
        exponents[prime] += mpz_class(count) * sign;
    };
    bool testedPrime = false;
    for (const unsigned long p : trialPrimes()) {
        if (n == 1)
            return true;
        if (mpz_cmp_ui(n.get_mpz_t(), p * p) < 0)
            break; // no prime factor below its square root: a prime
        if (p > smallPrimeLimit) {
            if (mpz_sizeinbase(n.get_mpz_t(), 2) > 64)
                return false;
            if (!testedPrime) {
                testedPrime = true;
                factoringWork += primalityWork;
                if (mpz_probab_prime_p(n.get_mpz_t(), primalityRounds) == 2)
                    break;
            }
        }
        factoringWork += limbs(n) + 4;
        if (!mpz_divisible_ui_p(n.get_mpz_t(), p))
            continue;
        const mpz_class prime(p);
        factoringWork += limbs(n) * std::log2(limbs(n) + 1) * 4;
        record(p, mpz_remove(n.get_mpz_t(), n.get_mpz_t(), prime.get_mpz_t()));
    }
    if (n == 1)
        return true;
    if (!mpz_fits_ulong_p(n.get_mpz_t()))
        return false;
    // Every prime below 2^16 was tried, or the rest is below the square of the next one tried.
    const unsigned long rest = mpz_get_ui(n.get_mpz_t());
    const bool proven = rest < trialPrimeLimit * trialPrimeLimit ||
                        mpz_probab_prime_p(n.get_mpz_t(), primalityRounds) == 2;
    if (!proven)
        return false;
    record(rest, 1);
    return true;
}

} // namespace

const std::vector<unsigned long> &trialPrimes()
{
    static const std::vector<unsigned long> primes = [] {
        std::vector<bool> composite(trialPrimeLimit, false);
        std::vector<unsigned long> found;
        for (unsigned long p = 2; p < trialPrimeLimit; ++p) {
            if (composite[p])
                continue;
            found.push_back(p);
            for (unsigned long m = p * p; m < trialPrimeLimit; m += p)
                composite[m] = true;
        }
        return found;
    }();
    return primes;
}

std::optional<LogarithmForm> logarithmOf(const mpq_class &v, LogBase base)
{
    std::map<unsigned long, mpz_class> exponents;
    if (!addFactors(v.get_num(), 1, exponents) || !addFactors(v.get_den(), -1, exponents))
        return std::nullopt;
    LogarithmForm form;
    for (const auto &[prime, exponent] : exponents) {
        if (base == LogBase::common && prime == 5) {
            // lg 5 = 1 - lg 2; 2 comes first.
            form.rational += exponent;
            if (!form.multiples.empty() && form.multiples.front().first.prime == 2)
                form.multiples.front().second -= exponent;
            else
                form.multiples.insert(form.multiples.begin(),
                                      {Logarithm{base, 2}, mpq_class(-exponent)});
            continue;
        }
        form.multiples.push_back({Logarithm{base, prime}, mpq_class(exponent)});
    }
    std::erase_if(form.multiples, [](const auto &multiple) { return multiple.second == 0; });
    return form;
}

void logarithmBounds(const Logarithm &log, mpfi_ptr out)
{
    mpfi_set_ui(out, log.prime);
    if (log.base == LogBase::common)
        mpfi_log10(out, out);
    else
        mpfi_log(out, out);
}

double takeFactoringWork()
{
    const double work = factoringWork;
    factoringWork = 0;
    return work;
}

} // namespace evaluator
