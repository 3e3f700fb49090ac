// Showing a run-time message: the first resolution (recognition, nested
// lookups, formatting) against a repeat that the cache answers.
#include "core/l10n/MessageResolver.h"
#include "product/L10n.h"

#include <benchmark/benchmark.h>

namespace {
const QString message = QStringLiteral("Added 42 terms from terms.txt.");

void BM_ResolveThroughCache(benchmark::State& state)
{
    const MessageResolver resolver(L10n::resourcesRoot(), QStringLiteral("de"));
    resolver.show(message);
    for (auto _ : state)
        benchmark::DoNotOptimize(resolver.show(message));
}
BENCHMARK(BM_ResolveThroughCache);

void BM_ResolveWithoutCache(benchmark::State& state)
{
    const MessageResolver resolver(L10n::resourcesRoot(), QStringLiteral("de"));
    for (auto _ : state)
        benchmark::DoNotOptimize(resolver.resolve(message, std::nullopt, 0, resolver.targetBundle()));
}
BENCHMARK(BM_ResolveWithoutCache);
}

BENCHMARK_MAIN();
