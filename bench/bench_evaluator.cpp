#include "evaluator.h"

#include <QString>

#include <benchmark/benchmark.h>

#include <cstdint>

using namespace Qt::StringLiterals;

namespace {

// "1.5+2*3-4/5+" repeated to about `length` characters and closed with a last operand.
QString generatedExpression(std::int64_t length)
{
    const QString chunk = u"1.5+2*3-4/5+"_s;
    QString expression;
    expression.reserve(length + 1);
    while (expression.size() + chunk.size() <= length)
        expression += chunk;
    expression += u'1';
    return expression;
}

void shortExpressions(benchmark::State &state)
{
    const QString expressions[] = {u"10/3"_s, u"1+2*3"_s, u"-(2.5+3)*4/7"_s,
                                   u"1.5e-8*2+0.30000000000000004"_s, u"1+"_s};
    for (auto _ : state) {
        for (const QString &expression : expressions)
            benchmark::DoNotOptimize(evaluator::evaluate(expression));
    }
    state.SetItemsProcessed(state.iterations() * std::size(expressions));
}
BENCHMARK(shortExpressions);

void generated(benchmark::State &state)
{
    const QString expression = generatedExpression(state.range(0));
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::evaluateValue(expression));
    // Counts characters (UTF-16 code units) as bytes.
    state.SetBytesProcessed(state.iterations() * expression.size());
    state.SetComplexityN(state.range(0));
}
// 1 MB and 10 MB.
BENCHMARK(generated)->Arg(1 << 20)->Arg(10 << 20)->Unit(benchmark::kMillisecond);
// Doubling series from 10 kB to 10 MB, to read the cost per doubling.
BENCHMARK(generated)
    ->Name("generatedScaling")
    ->Apply([](benchmark::internal::Benchmark *benchmark) {
        for (std::int64_t length = 10 << 10; length <= 10 << 20; length *= 2)
            benchmark->Arg(length);
    })
    ->Unit(benchmark::kMicrosecond)
    ->Complexity(benchmark::oN);

void millionNestedParentheses(benchmark::State &state)
{
    const QString expression = QString(1'000'000, u'(') + u'1' + QString(1'000'000, u')');
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::evaluateValue(expression));
}
BENCHMARK(millionNestedParentheses)->Unit(benchmark::kMicrosecond);

void millionMinusSigns(benchmark::State &state)
{
    const QString expression = QString(1'000'000, u'-') + u'1';
    for (auto _ : state)
        benchmark::DoNotOptimize(evaluator::evaluateValue(expression));
}
BENCHMARK(millionMinusSigns)->Unit(benchmark::kMillisecond);

} // namespace
