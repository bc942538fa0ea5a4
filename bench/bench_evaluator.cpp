// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <vector>

using namespace Qt::StringLiterals;

namespace {

// The repeated parts of the generated expressions: the four operators alone, and the same
// with powers, squares, roots, degree functions, implied products, typographic forms,
// percentages, factorials, π and logarithms.
const QString plainChunk = u"1.5+2*3-4/5+"_s;
const QString newFormsChunk = u"2^-1+√(9)×sin 30−２(1+1)²/cos(60)+5%+3!π−lg 100+"_s;

// `chunk` repeated to about `length` characters and closed with a last operand.
QString generatedExpression(std::int64_t length, const QString &chunk = plainChunk)
{
    QString expression;
    expression.reserve(length + 1);
    while (expression.size() + chunk.size() <= length)
        expression += chunk;
    expression += u'1';
    return expression;
}

void shortExpressions(benchmark::State &state)
{
    const QString expressions[] = {
        u"10/3"_s, u"1+2*3"_s,         u"-(2.5+3)*4/7"_s, u"1.5e-8*2+0.30000000000000004"_s,
        u"1+"_s,   u"√(16)+sin(30)"_s, u"２^10"_s,        u"6×7−2"_s};
    for (auto _ : state) {
        for (const QString &expression : expressions)
            benchmark::DoNotOptimize(evaluator::evaluate(expression));
    }
    state.SetItemsProcessed(state.iterations() * std::size(expressions));
}
BENCHMARK(shortExpressions);

void generated(benchmark::State &state, const QString &chunk)
{
    const QString expression = generatedExpression(state.range(0), chunk);
    // A failure would be cut short and time the wrong path.
    if (!evaluator::calculateSignificant(expression).ok()) {
        state.SkipWithError("the generated expression was not evaluated");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::calculateSignificant(expression));
    // Counts characters (UTF-16 code units) as bytes.
    state.SetBytesProcessed(state.iterations() * expression.size());
    state.SetComplexityN(state.range(0));
}
// 1 MB and 10 MB.
BENCHMARK_CAPTURE(generated, plain, plainChunk)
    ->Name("generated")
    ->Arg(1 << 20)
    ->Arg(10 << 20)
    ->Unit(benchmark::kMillisecond);
// Doubling series from 10 kB to 10 MB, to read the cost per doubling.
void doublingSeries(benchmark::internal::Benchmark *benchmark)
{
    for (std::int64_t length = 10 << 10; length <= 10 << 20; length *= 2)
        benchmark->Arg(length);
}
BENCHMARK_CAPTURE(generated, plain, plainChunk)
    ->Name("generatedScaling")
    ->Apply(doublingSeries)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);
BENCHMARK_CAPTURE(generated, newForms, newFormsChunk)
    ->Name("newFormsScaling")
    ->Apply(doublingSeries)
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

// CPU time of this thread in seconds: a time slice lost to another process does not count.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Time per doubling: lengths L and 2L evaluated back to back, in alternating order, and the
// ratio of the two times taken for each pair; the counter "ratio" is the median over the pairs.
// Other work on a shared machine can halve the speed of a core for seconds at a time, so two
// lengths timed in separate benchmarks may see different speeds; the two halves of a pair run
// within milliseconds of each other and see the same one.
constexpr int pairsPerIteration = 5;

void doubling(benchmark::State &state, const QString &chunk)
{
    const QString expressions[] = {generatedExpression(state.range(0), chunk),
                                   generatedExpression(2 * state.range(0), chunk)};
    std::vector<double> ratios;
    for (auto _ : state) {
        // Several pairs each time, so that the longest inputs, which take seconds, still give a
        // median of more than one pair.
        for (int pair = 0; pair < pairsPerIteration; ++pair) {
            double seconds[2] = {};
            const int first = static_cast<int>(ratios.size() % 2);
            for (const int which : {first, 1 - first}) {
                const double start = threadSeconds();
                benchmark::DoNotOptimize(evaluator::calculateSignificant(expressions[which]));
                seconds[which] = threadSeconds() - start;
            }
            ratios.push_back(seconds[1] / seconds[0]);
        }
    }
    const auto middle = ratios.begin() + static_cast<std::ptrdiff_t>(ratios.size() / 2);
    std::nth_element(ratios.begin(), middle, ratios.end());
    state.counters["ratio"] = ratios.empty() ? 0.0 : *middle;
    state.counters["pairs"] = static_cast<double>(ratios.size());
}
// From 10 kB against 20 kB to 5 MB against 10 MB.
void pairSeries(benchmark::internal::Benchmark *benchmark)
{
    for (std::int64_t length = 10 << 10; length < 10 << 20; length *= 2)
        benchmark->Arg(length);
}
BENCHMARK_CAPTURE(doubling, plain, plainChunk)
    ->Name("doubling")
    ->Apply(pairSeries)
    ->MinTime(0.5)
    ->Repetitions(1) // the median over the pairs is the summary
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(doubling, newForms, newFormsChunk)
    ->Name("newFormsDoubling")
    ->Apply(pairSeries)
    ->MinTime(0.5)
    ->Repetitions(1)
    ->Unit(benchmark::kMillisecond);

// The longest line a box takes from the user, 32,767 characters, of each kind of input.
void longestLine(benchmark::State &state, const QString &chunk)
{
    const QString expression = generatedExpression(32'767 - 1, chunk);
    if (!evaluator::calculateSignificant(expression).ok()) {
        state.SkipWithError("the longest line was not evaluated");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::evaluate(expression));
}
BENCHMARK_CAPTURE(longestLine, plain, plainChunk)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(longestLine, newForms, newFormsChunk)->Unit(benchmark::kMillisecond);

// Longest lines built to make exact fractions grow: each step adds to the numerator or the
// denominator, until the value outgrows the exact size and is approximated.
constexpr qsizetype longestLength = 32'767;

// 1/3/7/11/13/17/...: a new prime in the denominator at every step.
QString primeQuotients()
{
    QString expression = u"1"_s;
    for (int candidate = 3;; candidate += 2) {
        bool prime = true;
        for (int d = 3; d * d <= candidate && prime; d += 2)
            prime = candidate % d != 0;
        if (!prime)
            continue;
        const QString next = u'/' + QString::number(candidate);
        if (expression.size() + next.size() > longestLength)
            return expression;
        expression += next;
    }
}

// 1.0000001^2*1.0000001^3*...: powers of a decimal close to 1.
QString decimalPowers()
{
    QString expression = u"1"_s;
    for (int k = 2;; ++k) {
        const QString next = u"*1.0000001^"_s + QString::number(k);
        if (expression.size() + next.size() > longestLength)
            return expression;
        expression += next;
    }
}

// 1.23*4.567*8.9012*...: a long product of decimals with different numbers of places.
QString decimalProducts()
{
    QString expression = u"1"_s;
    for (int k = 1;; ++k) {
        const QString next = u'*' + QString::number(1 + k % 9) + u'.' +
                             QString::number(100 + (k * 7919) % 9900).left(1 + k % 4);
        if (expression.size() + next.size() > longestLength)
            return expression;
        expression += next;
    }
}

void longestGrowingLine(benchmark::State &state, QString (*make)())
{
    const QString expression = make();
    if (evaluator::evaluate(expression).isEmpty()) {
        state.SkipWithError("the longest line was not evaluated");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::evaluate(expression));
}
BENCHMARK_CAPTURE(longestGrowingLine, primeQuotients, primeQuotients)
    ->Name("longestLine/primeQuotients")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(longestGrowingLine, decimalPowers, decimalPowers)
    ->Name("longestLine/decimalPowers")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(longestGrowingLine, decimalProducts, decimalProducts)
    ->Name("longestLine/decimalProducts")
    ->Unit(benchmark::kMillisecond);

// Lines built to be slow, each at most 32,767 characters: evaluated, or refused as too costly by
// a count of work that is the same on every machine; the slowest one's time is the figure.
QString joined(const QString &part, int count, QChar separator = u'+')
{
    QStringList parts;
    for (int i = 0; i < count; ++i)
        parts.append(part);
    return parts.join(separator);
}

// Huge whole angles: 9e9999 and 1e4900 are whole turns and 280 degrees.
QString fourSinesOf9e9999()
{
    return joined(u"sin9e9999"_s, 4);
}
QString sinesOf1e4900()
{
    return joined(u"sin1e4900"_s, 35);
}
QString longestLineOfSines()
{
    return joined(u"sin9e9999"_s, 3276);
}
// A sum that is 0 only as an interval, under a root that must know its sign.
QString rootOf360Cosines()
{
    QStringList terms;
    for (int degrees = 0; degrees < 360; ++degrees)
        terms.append(u"cos"_s + QString::number(degrees));
    return u"√("_s + terms.join(u'+') + u')';
}
QString identity1900Times()
{
    return joined(u"(sin45²+cos45²)!"_s, 1900);
}
QString nestedFunctions()
{
    return u"ln(2+"_s.repeated(1000) + u'1' + QString(1000, u')');
}
QString cancellations()
{
    return joined(u"(π+1e-5000-π)*1e5000"_s, 100) + u"+(sin(1+1e-300)-sin 1)*1e300"_s;
}
QString sumOfSines()
{
    QStringList terms;
    for (int k = 0; k < 2500; ++k)
        terms.append(u"sin("_s + QString::number(k) + u".5)"_s);
    return terms.join(u'+');
}
// Many parts that 256 bits settle beside one that needs the finest precision: only that one is
// computed again at each finer precision, for the digits of the whole or for its root's sign.
QString sines()
{
    QStringList terms;
    for (int k = 0; k < 2000; ++k)
        terms.append(u"sin("_s + QString::number(k) + u".5)"_s);
    return terms.join(u'+');
}
QString sinesBesideCancellation()
{
    return sines() + u"+(sin(1)*1e4000+1-sin(1)*1e4000)"_s;
}
QString sinesBesideRootOfCancellation()
{
    return sines() + u"+√(sin(1)*1e4000+1-sin(1)*1e4000)"_s;
}
QString inverseSines()
{
    return joined(u"asin(0.7)"_s, 3276);
}
// Exact products that grow: tan 15 is 2-√3, and each factor adds to both coefficients.
QString tangentProducts()
{
    return joined(u"tan 15"_s, 4681, u'*');
}
QString quotientsOfHugeNumbers()
{
    return joined(u"1e9999/(1e9999+1)"_s, 1820);
}

void slowestInput(benchmark::State &state, QString (*make)())
{
    const QString expression = make();
    if (expression.size() > 32'767) {
        state.SkipWithError("the line is longer than a box takes");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::calculate(expression, 9));
    // Read by scripts/bench.
    state.SetLabel(evaluator::calculate(expression, 9).ok() ? "evaluated" : "refused");
}
#define SLOWEST_INPUT(name)                                                                        \
    BENCHMARK_CAPTURE(slowestInput, name, name)                                                    \
        ->Name("slowestInput/" #name)                                                              \
        ->Unit(benchmark::kMillisecond)
SLOWEST_INPUT(fourSinesOf9e9999);
SLOWEST_INPUT(sinesOf1e4900);
SLOWEST_INPUT(longestLineOfSines);
SLOWEST_INPUT(rootOf360Cosines);
SLOWEST_INPUT(identity1900Times);
SLOWEST_INPUT(nestedFunctions);
SLOWEST_INPUT(cancellations);
SLOWEST_INPUT(sumOfSines);
SLOWEST_INPUT(sinesBesideCancellation);
SLOWEST_INPUT(sinesBesideRootOfCancellation);
SLOWEST_INPUT(inverseSines);
SLOWEST_INPUT(tangentProducts);
SLOWEST_INPUT(quotientsOfHugeNumbers);

void millionNestedParentheses(benchmark::State &state)
{
    const QString expression = QString(1'000'000, u'(') + u'1' + QString(1'000'000, u')');
    if (evaluator::calculateSignificant(expression).ok()) {
        state.SkipWithError("a million nested parentheses were accepted");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::calculateSignificant(expression));
}
BENCHMARK(millionNestedParentheses)->Unit(benchmark::kMicrosecond);

void millionMinusSigns(benchmark::State &state)
{
    const QString expression = QString(1'000'000, u'-') + u'1';
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::calculateSignificant(expression));
}
BENCHMARK(millionMinusSigns)->Unit(benchmark::kMillisecond);

} // namespace
