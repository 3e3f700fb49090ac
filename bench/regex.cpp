// Compiling a rule for every use against compiling it once and reusing it.
#include "core/text/Regex.h"

#include <benchmark/benchmark.h>

namespace {
const QString rulePattern = QStringLiteral(R"((?i)\b(um+|uh+|erm|you know)\b[,]?\s*)");
const QString sentence
    = QStringLiteral("Um I may send the draft tomorrow, uh, and you know please check the numbers first.");

void BM_RegexCompileEachTime(benchmark::State& state)
{
    for (auto _ : state) {
        const Regex regex(rulePattern);
        benchmark::DoNotOptimize(regex.replace(sentence, QString()));
    }
}
BENCHMARK(BM_RegexCompileEachTime);

void BM_RegexReuse(benchmark::State& state)
{
    static const Regex regex(rulePattern);
    for (auto _ : state)
        benchmark::DoNotOptimize(regex.replace(sentence, QString()));
}
BENCHMARK(BM_RegexReuse);
}

BENCHMARK_MAIN();
