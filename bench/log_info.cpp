// What one Log::info costs the thread that calls it: stamping the line and
// handing it to the log queue. The file and system-log writes happen on the
// log queue and are not part of the figures (they are drained after each run).
//
// BM_LogInfo gives the mean over 200,000 calls. BM_LogInfoBurst times each of
// 200,000 back-to-back calls on its own and reports the median and the tail,
// which is what a burst costs a caller while the queue is busy writing: run it
// pinned to two cores (taskset -c 0,1) so the caller and the log queue compete.
#include "core/log/Log.h"
#include "core/log/LogFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <vector>

namespace {

constexpr int burstLines = 200'000;

void BM_LogInfo(benchmark::State& state)
{
    int n = 0;
    for (auto _ : state)
        Log::info(QStringLiteral("Capture started: device=%1 rate=24000").arg(++n));
    Log::flush();
}
BENCHMARK(BM_LogInfo)->Iterations(burstLines);

double microseconds(const std::vector<std::chrono::nanoseconds>& sorted, double fraction)
{
    const auto index = std::min(sorted.size() - 1, std::size_t(double(sorted.size() - 1) * fraction));
    return std::chrono::duration<double, std::micro>(sorted[index]).count();
}

void BM_LogInfoBurst(benchmark::State& state)
{
    using SteadyClock = std::chrono::steady_clock;
    std::vector<std::chrono::nanoseconds> calls(burstLines);
    std::vector<std::chrono::nanoseconds> all;
    for (auto _ : state) {
        // The messages are made before the clock starts: the figure is the
        // log call alone.
        std::vector<QString> messages(burstLines);
        for (int i = 0; i < burstLines; ++i)
            messages[i] = QStringLiteral("Capture started: device=%1 rate=24000").arg(i);
        for (int i = 0; i < burstLines; ++i) {
            const auto started = SteadyClock::now();
            Log::info(messages[i]);
            calls[i] = SteadyClock::now() - started;
        }
        state.PauseTiming();
        Log::flush();
        all.insert(all.end(), calls.begin(), calls.end());
        state.ResumeTiming();
    }
    std::sort(all.begin(), all.end());
    state.counters["median_us"] = microseconds(all, 0.5);
    state.counters["p90_us"] = microseconds(all, 0.9);
    state.counters["p99_us"] = microseconds(all, 0.99);
    state.counters["p999_us"] = microseconds(all, 0.999);
    state.counters["max_us"] = microseconds(all, 1.0);
}
BENCHMARK(BM_LogInfoBurst)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_LogLine(benchmark::State& state)
{
    const QString message = QStringLiteral("Capture started: device=7 rate=24000");
    for (auto _ : state)
        benchmark::DoNotOptimize(LogFile::line(QStringLiteral("INFO"), message, QDateTime::currentDateTimeUtc()));
}
BENCHMARK(BM_LogLine);

}

int main(int argc, char** argv)
{
    // The log is made once: point it at a scratch folder before its first use,
    // and keep the lines off the system log.
    QTemporaryDir folder;
    Log::setPlaceResolver([path = folder.path()] { return LogPlace{path, {}, true}; });
    qputenv("QT_LOGGING_RULES", "com.vek.vorlentic.app*=false");
    QCoreApplication app(argc, argv);
    Log::directoryPath();

    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    Log::stopFileWriting();
    return 0;
}
