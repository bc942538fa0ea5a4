// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "logarithm.h"

#include <cmath>
#include <map>
#include <tuple>

namespace evaluator {

namespace {

constexpr unsigned long trialPrimeLimit = 1UL << 16;

// The primes tried on a rest of any size; beyond them only a rest that fits in one limb is
// divided further, so that a number of thousands of digits costs a few dozen divisions.
constexpr unsigned long smallPrimeLimit = 100;

// A proven primality test for a rest that fits in a limb; GMP answers 2 only where it is sure.
constexpr int primalityRounds = 25;
constexpr double primalityWork = 2000;

// The work of one trial division, per limb of the number divided, and its fixed part: about a
// nanosecond for each limb, and ten for the call.
constexpr double divisionWork = 10;

// The product of the trial primes above smallPrimeLimit: one common divisor with it tells
// whether a rest that fits in a limb has any of them as a factor, at the cost of a few
// thousand units rather than of 6,500 divisions.
const mpz_class &largerTrialPrimes()
{
    static const mpz_class product = [] {
        mpz_class p = 1;
        for (const unsigned long prime : trialPrimes()) {
            if (prime > smallPrimeLimit)
                p *= prime;
        }
        return p;
    }();
    return product;
}

thread_local double logarithmWork = 0;

// The logarithms of primes already in an interval, by base, prime and precision: a value that
// holds lg 2 is approximated each time a decision or a digit needs it. Only a few are kept,
// as a line of many primes needs each of them once.
struct CachedBounds
{
    mpfi_t bounds;
    explicit CachedBounds(mpfr_prec_t bits) { mpfi_init2(bounds, bits); }
    ~CachedBounds() { mpfi_clear(bounds); }
    CachedBounds(const CachedBounds &) = delete;
    CachedBounds &operator=(const CachedBounds &) = delete;
};
constexpr std::size_t mostCachedBounds = 64;
thread_local std::map<std::tuple<LogBase, unsigned long, mpfr_prec_t>, CachedBounds> cachedBounds;

// The work of a logarithm at `bits` of precision: a series of about √(bits/64) terms of that
// many bits each, as for the logarithm of an approximate value (cost.cpp).
double logarithmWorkAt(mpfr_prec_t bits)
{
    return 16 * std::sqrt(double(bits) / 64) * double(bits);
}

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
    bool tested = false; // whether the rest's larger factors were looked for
    for (const unsigned long p : trialPrimes()) {
        if (n == 1)
            return true;
        if (mpz_cmp_ui(n.get_mpz_t(), p * p) < 0)
            break; // no prime factor below its square root: a prime
        if (p > smallPrimeLimit && !tested) {
            if (!mpz_fits_ulong_p(n.get_mpz_t()))
                return false;
            tested = true;
            logarithmWork += primalityWork + double(mpz_size(largerTrialPrimes().get_mpz_t()));
            if (mpz_probab_prime_p(n.get_mpz_t(), primalityRounds) == 2)
                break;
            mpz_class common;
            mpz_gcd(common.get_mpz_t(), n.get_mpz_t(), largerTrialPrimes().get_mpz_t());
            if (common == 1)
                break; // no factor among the trial primes
        }
        logarithmWork += limbs(n) + divisionWork;
        if (!mpz_divisible_ui_p(n.get_mpz_t(), p))
            continue;
        // Twos go by a shift; another prime by divisions by its powers, about 35 µs for the
        // fives of 9e9999.
        const mpz_class prime(p);
        logarithmWork += p == 2 ? limbs(n) : limbs(n) * std::log2(limbs(n) + 1) * 8;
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
    if (base == LogBase::common && (v.get_den() == 1 || v.get_num() == 1)) {
        // A power of ten, the most common argument, without factoring (lg 1000 = 3): 10^k for
        // the k twos it holds, found by a shift, where it is that.
        const bool whole = v.get_den() == 1;
        const mpz_class &n = whole ? v.get_num() : v.get_den();
        const auto k = static_cast<unsigned long>(mpz_scan1(n.get_mpz_t(), 0));
        // 10^k has 1 + floor(k log2 10) bits: a number of other length is told without 10^k.
        const double expectedBits = 1 + double(k) * 3.321928094887362;
        if (std::abs(double(mpz_sizeinbase(n.get_mpz_t(), 2)) - expectedBits) < 2) {
            mpz_class power;
            mpz_ui_pow_ui(power.get_mpz_t(), 10, k);
            logarithmWork += 2 * limbs(power) * std::log2(limbs(power) + 1);
            if (power == n)
                return LogarithmForm{whole ? mpq_class(k) : mpq_class(-mpz_class(k)), {}};
        }
    }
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
    const mpfr_prec_t bits = mpfi_get_prec(out);
    const auto key = std::make_tuple(log.base, log.prime, bits);
    if (const auto found = cachedBounds.find(key); found != cachedBounds.end()) {
        mpfi_set(out, found->second.bounds);
        return;
    }
    logarithmWork += logarithmWorkAt(bits);
    mpfi_set_ui(out, log.prime);
    if (log.base == LogBase::common)
        mpfi_log10(out, out);
    else
        mpfi_log(out, out);
    if (cachedBounds.size() >= mostCachedBounds)
        cachedBounds.clear();
    mpfi_set(cachedBounds.try_emplace(key, bits).first->second.bounds, out);
}

double takeLogarithmWork()
{
    const double work = logarithmWork;
    logarithmWork = 0;
    return work;
}

} // namespace evaluator
