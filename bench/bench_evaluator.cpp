// SPDX-FileCopyrightText: 2026 The Kestrum Calculator developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include "evaluator.h"

#include <QString>
#include <QStringList>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <random>
#include <string>
#include <utility>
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
// `part` repeated to at most the longest line, closed with a last operand.
QString longestOf(const QString &part, const QString &last = u"0"_s)
{
    QString expression;
    while (expression.size() + part.size() + last.size() <= 32'767)
        expression += part;
    return expression + last;
}
// Functions of huge approximate angles, whose reduction needs π to more bits than the angle's.
QString sineOfHugeIrrationalAngle()
{
    return u"sin(1e9999π)"_s;
}
QString threeSinesOfHugeIrrationalAngles()
{
    return u"sin(1e9999π)*cos(2e9999π)*sin(3e9999π)"_s;
}
QString longestLineOfHugeIrrationalSines()
{
    return longestOf(u"0*sin(3e9999√2)+"_s);
}
// Exact powers of sums of roots, whose coefficients grow up to the exact size.
QString powersOfSumsOfRoots()
{
    return longestOf(u"(1/3+√2/7)^8191+"_s);
}
// Square roots whose square-free part is sought by trial division.
QString rootsOfLargeNumbers()
{
    return joined(u"√(1e38+3)"_s, 2900);
}
QString logarithmsOfHugeNumbers()
{
    return joined(u"lg(9e9999)"_s, 2900);
}
// A cancellation that only the finest precision settles, of inverse tangents.
QString inverseTangentCancellation()
{
    return u"atan(2)*1e1500+1-atan(2)*1e1500"_s;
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
SLOWEST_INPUT(sineOfHugeIrrationalAngle);
SLOWEST_INPUT(threeSinesOfHugeIrrationalAngles);
SLOWEST_INPUT(longestLineOfHugeIrrationalSines);
SLOWEST_INPUT(powersOfSumsOfRoots);
SLOWEST_INPUT(rootsOfLargeNumbers);
SLOWEST_INPUT(logarithmsOfHugeNumbers);
SLOWEST_INPUT(inverseTangentCancellation);

// A random search of the language for slow lines: parts drawn from every form (numbers of every
// size, π, the functions, powers, factorials, percentages, nesting), each repeated to a random
// length of at most 32,767 characters. The seed is fixed, so every run searches the same lines;
// the 20 slowest in CPU time are registered as slowestFound/1 to slowestFound/20, each measured
// against the 100 ms target like the lines above.
QString randomPart(std::mt19937 &random, int depth = 0)
{
    static const QString numbers[] = {u"2"_s,      u"0.5"_s,     u"3.75"_s,     u"1e9999"_s,
                                      u"9e9999"_s, u"1e-9999"_s, u"1e-10001"_s, u"1e38+3"_s,
                                      u"1e1500"_s, u"7"_s,       u"1000"_s,     u"π"_s};
    static const QString functions[] = {u"sin"_s, u"cos"_s,  u"tan"_s,  u"cot"_s,
                                        u"√"_s,   u"∛"_s,    u"lg"_s,   u"ln"_s,
                                        u"abs"_s, u"asin"_s, u"acos"_s, u"atan"_s};
    static const QString operators[] = {u"+"_s, u"-"_s, u"*"_s, u"/"_s, u"^"_s};
    const auto pick = [&random](const auto &list) {
        return list[std::uniform_int_distribution<std::size_t>(0, std::size(list) - 1)(random)];
    };
    const int choice = std::uniform_int_distribution<int>(0, depth > 3 ? 1 : 5)(random);
    switch (choice) {
    case 0:
    case 1:
        return u'(' + pick(numbers) + u')';
    case 2:
        return pick(functions) + u'(' + randomPart(random, depth + 1) + u')';
    case 3:
        return u'(' + randomPart(random, depth + 1) + pick(operators) +
               randomPart(random, depth + 1) + u')';
    case 4:
        return u'(' + randomPart(random, depth + 1) + u")!"_s;
    default:
        return u'(' + randomPart(random, depth + 1) + u"*1e"_s +
               QString::number(std::uniform_int_distribution<int>(-9999, 9999)(random)) + u"+1-"_s +
               randomPart(random, depth + 1) + u')';
    }
}

double cpuMilliseconds(const QString &expression)
{
    timespec start{};
    timespec end{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &start);
    benchmark::DoNotOptimize(evaluator::calculate(expression, 9));
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &end);
    return double(end.tv_sec - start.tv_sec) * 1e3 + double(end.tv_nsec - start.tv_nsec) / 1e6;
}

void slowestFound(benchmark::State &state, const QString &expression)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::calculate(expression, 9));
    // Read by scripts/bench: the outcome, the length and the line's start.
    state.SetLabel(std::string(evaluator::calculate(expression, 9).ok() ? "evaluated" : "refused") +
                   " " + std::to_string(expression.size()) + " " +
                   expression.left(60).toStdString());
}

// Registered before the benchmarks run (a static initialiser, as BENCHMARK itself is).
const int registeredSearch = [] {
    std::mt19937 random(20270104);
    constexpr int candidates = 400;
    std::vector<std::pair<double, QString>> found;
    for (int i = 0; i < candidates; ++i) {
        const QString part = randomPart(random);
        const int length =
            std::uniform_int_distribution<int>(0, 3)(random) == 0
                ? int(part.size())
                : std::uniform_int_distribution<int>(int(part.size()), 32'767)(random);
        const QString expression = joined(part, std::max(1, int(length / (part.size() + 1))));
        found.emplace_back(cpuMilliseconds(expression), expression);
    }
    std::sort(found.begin(), found.end(),
              [](const auto &a, const auto &b) { return a.first > b.first; });
    for (int rank = 0; rank < 20 && rank < int(found.size()); ++rank) {
        benchmark::RegisterBenchmark(("slowestFound/" + std::to_string(rank + 1)).c_str(),
                                     slowestFound, found[std::size_t(rank)].second)
            ->Unit(benchmark::kMillisecond);
    }
    return 0;
}();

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
