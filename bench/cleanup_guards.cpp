// Local cleanup (light) plus the meaning and near-verbatim guards on a
// 1,000-word English transcript: the local work every dictation does before
// and after the model.
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/rules/MeaningGuard.h"
#include "cleanup/rules/NearVerbatim.h"

#include <QStringList>
#include <benchmark/benchmark.h>

namespace {
// A dictated transcript of exactly 1,000 words: fillers, a stutter, a
// self-correction, numbers, a file name and an address among ordinary prose.
QString transcript()
{
    const QStringList sentences{
        QStringLiteral("um so I looked at the the release notes this morning and they look mostly fine"),
        QStringLiteral("we should uh probably ship the update on thursday because the demo is on friday"),
        QStringLiteral("the build takes like twenty minutes which is you know a bit slow for the team"),
        QStringLiteral("can you check the config in settings.json and send the report to lina.moss@example.com"),
        QStringLiteral("we have 3 open bugs and about 1,200 users on the beta at 4:30 pm today"),
        QStringLiteral("I think the onboarding flow needs another pass before we show it to customers"),
    };
    QStringList words;
    for (int i = 0; words.size() < 1000; ++i)
        words += sentences[i % sentences.size()].split(QLatin1Char(' '));
    return words.mid(0, 1000).join(QLatin1Char(' '));
}

void BM_LocalCleanupAndGuards(benchmark::State& state)
{
    const QString raw = transcript();
    const QString cleaned = LocalCleanup::light(raw, true);
    for (auto _ : state) {
        const QString light = LocalCleanup::light(raw, true);
        benchmark::DoNotOptimize(MeaningGuard::evaluate(raw, cleaned, 0.35, {}));
        benchmark::DoNotOptimize(NearVerbatim::matches(raw, cleaned));
        benchmark::DoNotOptimize(light);
    }
}
BENCHMARK(BM_LocalCleanupAndGuards)->Unit(benchmark::kMillisecond);

void BM_LocalCleanupLight(benchmark::State& state)
{
    const QString raw = transcript();
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalCleanup::light(raw, true));
}
BENCHMARK(BM_LocalCleanupLight)->Unit(benchmark::kMillisecond);

void BM_MeaningGuard(benchmark::State& state)
{
    const QString raw = transcript();
    const QString cleaned = LocalCleanup::light(raw, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(MeaningGuard::evaluate(raw, cleaned, 0.35, {}));
}
BENCHMARK(BM_MeaningGuard)->Unit(benchmark::kMillisecond);

void BM_NearVerbatim(benchmark::State& state)
{
    const QString raw = transcript();
    const QString cleaned = LocalCleanup::light(raw, true);
    for (auto _ : state)
        benchmark::DoNotOptimize(NearVerbatim::matches(raw, cleaned));
}
BENCHMARK(BM_NearVerbatim)->Unit(benchmark::kMillisecond);
}

BENCHMARK_MAIN();
