// Local cleanup (light) plus the meaning and near-verbatim guards on a
// 1,000-word transcript: the local work every dictation does before and
// after the model. Each figure is taken on two texts: six sentences said
// again and again (0) and varied dictation (1: numbers, addresses, quotes,
// lists, French, Chinese). Also: the first call of a process against the
// second, and how the near-verbatim check grows with the text.
#include "DictationTexts.h"
#include "cleanup/pipeline/RuleWarmup.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/verification/RewriteVerification.h"
#include "core/process/HeapRetention.h"
#include "textrules/MeaningGuard.h"
#include "textrules/NearVerbatim.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QStringList>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {
// A dictated transcript of exactly 1,000 words: fillers, a stutter, a
// self-correction, numbers, a file name and an address among ordinary prose;
// six of them, each opening with another sentence.
QStringList repeatedSentences()
{
    const QStringList sentences{
        QStringLiteral("um so I looked at the the release notes this morning and they look mostly fine"),
        QStringLiteral("we should uh probably ship the update on thursday because the demo is on friday"),
        QStringLiteral("the build takes like twenty minutes which is you know a bit slow for the team"),
        QStringLiteral("can you check the config in settings.json and send the report to lina.moss@example.com"),
        QStringLiteral("we have 3 open bugs and about 1,200 users on the beta at 4:30 pm today"),
        QStringLiteral("I think the onboarding flow needs another pass before we show it to customers"),
    };
    return DictationTexts::repeated(sentences);
}

// The rules keep what they found for the last few texts they saw, so each
// iteration takes the next of six texts, a new dictation each time.
QStringList transcripts(const benchmark::State& state)
{
    return state.range(0) == 0 ? repeatedSentences() : DictationTexts::texts(1000);
}

const std::optional<QStringList> english{{QStringLiteral("en")}};

// One dictation's local work: light cleanup, then both guards on it.
void dictationChecks(const QString& raw)
{
    const QString light = LocalCleanup::light(raw, true);
    benchmark::DoNotOptimize(MeaningGuard::evaluate(raw, light, 0.35, {}));
    benchmark::DoNotOptimize(RewriteVerification::isNearVerbatim(raw, light, {}, english));
}

void BM_LocalCleanupAndGuards(benchmark::State& state)
{
    const QStringList raws = transcripts(state);
    qsizetype next = 0;
    for (auto _ : state)
        dictationChecks(raws[next++ % raws.size()]);
}
BENCHMARK(BM_LocalCleanupAndGuards)
    ->ArgName("varied")
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);

void BM_LocalCleanupLight(benchmark::State& state)
{
    const QStringList raws = transcripts(state);
    qsizetype next = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(LocalCleanup::light(raws[next++ % raws.size()], true));
}
BENCHMARK(BM_LocalCleanupLight)
    ->ArgName("varied")
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);

// Each guard on a transcript and its light cleanup.
template <typename Guard>
void guardOnPairs(benchmark::State& state, const QStringList& raws, Guard guard)
{
    QStringList cleaned;
    for (const QString& raw : raws)
        cleaned << LocalCleanup::light(raw, true);
    qsizetype next = 0;
    for (auto _ : state) {
        const qsizetype k = next++ % raws.size();
        benchmark::DoNotOptimize(guard(raws[k], cleaned[k]));
    }
}

void BM_MeaningGuard(benchmark::State& state)
{
    guardOnPairs(state, transcripts(state), [](const QString& raw, const QString& cleaned) {
        return MeaningGuard::evaluate(raw, cleaned, 0.35, {});
    });
}
BENCHMARK(BM_MeaningGuard)
    ->ArgName("varied")
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);

void BM_NearVerbatim(benchmark::State& state)
{
    guardOnPairs(state, transcripts(state), [](const QString& raw, const QString& cleaned) {
        return RewriteVerification::isNearVerbatim(raw, cleaned, {}, english);
    });
}
BENCHMARK(BM_NearVerbatim)
    ->ArgName("varied")
    ->Arg(0)
    ->Arg(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);

// The near-verbatim check with a language list on varied dictation of
// 1,000 to 50,000 words; the process's peak resident size is reported too
// (run one size alone to read its own).
void BM_NearVerbatimGrowth(benchmark::State& state)
{
    guardOnPairs(state, DictationTexts::texts(static_cast<int>(state.range(0))),
                 [](const QString& raw, const QString& cleaned) {
                     return RewriteVerification::isNearVerbatim(raw, cleaned, {}, english);
                 });
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_rss_mb"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_NearVerbatimGrowth)
    ->ArgName("words")
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(50000)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// A fresh process of this program times its first dictation and its
// second: "warm" starts the rules' warm-up as the application does at
// start and lets it end before the first dictation (the user is still
// speaking); "cold" has no warm-up, what every pattern costs on first use.
int probeFirstCall(bool warm)
{
    QElapsedTimer clock;
    clock.start();
    qint64 warmup = 0;
    if (warm) {
        RuleWarmup::start().waitForFinished();
        warmup = clock.nsecsElapsed();
    }
    const QStringList raws = DictationTexts::texts(1000);
    qint64 times[2];
    for (int k = 0; k < 2; ++k) {
        clock.restart();
        dictationChecks(raws[k]);
        times[k] = clock.nsecsElapsed();
    }
    std::printf("%lld %lld %lld\n", static_cast<long long>(times[0]), static_cast<long long>(times[1]),
                static_cast<long long>(warmup));
    return 0;
}

void BM_FirstCallAgainstSecond(benchmark::State& state)
{
    const bool warm = state.range(0) == 1;
    double first = 0;
    double second = 0;
    double warmup = 0;
    for (auto _ : state) {
        QProcess probe;
        probe.start(QCoreApplication::applicationFilePath(),
                    {warm ? QStringLiteral("--probe-first-call=warm") : QStringLiteral("--probe-first-call=cold")});
        if (!probe.waitForFinished(60000) || probe.exitCode() != 0) {
            state.SkipWithError("the probe failed");
            return;
        }
        const QStringList figures = QString::fromLatin1(probe.readAllStandardOutput()).split(QLatin1Char(' '));
        first = figures.value(0).toDouble() / 1e9;
        second = figures.value(1).toDouble() / 1e9;
        warmup = figures.value(2).toDouble() / 1e9;
        state.SetIterationTime(first);
    }
    state.counters["second_ms"] = second * 1e3;
    state.counters["first_over_second"] = second > 0 ? first / second : 0;
    state.counters["warmup_ms"] = warmup * 1e3;
}
BENCHMARK(BM_FirstCallAgainstSecond)
    ->ArgName("warm")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(1)
    ->ComputeStatistics("min", DictationTexts::minimum)
    ->Unit(benchmark::kMillisecond);
}

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // As the application and the cleanup commands do at start.
    HeapRetention::keepFreedMemory();
    if (argc == 2 && std::strncmp(argv[1], "--probe-first-call=", 19) == 0)
        return probeFirstCall(std::strcmp(argv[1] + 19, "warm") == 0);
    // For an instruction count under a profiler, which the shared machine's
    // timings cannot give: N dictations of the varied text, then exit.
    if (argc == 2 && std::strncmp(argv[1], "--dictations=", 13) == 0) {
        const QStringList raws = DictationTexts::texts(1000);
        for (int i = std::atoi(argv[1] + 13); i > 0; --i)
            dictationChecks(raws[i % raws.size()]);
        return 0;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
