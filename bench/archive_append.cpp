// Appending a 30-minute recording at 24 kHz in 100 ms chunks to the recording
// archive, with the checkpoint (flush + manifest rewrite) that real capture
// pacing causes once per second of audio. The clock is virtual so every
// second of audio gets its checkpoint however fast the loop runs. The figure
// that matters is "realtime": seconds of audio archived per wall second.
#include "audio/RecordingArchive.h"
#include "core/time/VirtualClock.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <chrono>

namespace {

constexpr int sampleRate = 24000;
constexpr int chunkBytes = sampleRate / 10 * 2; // 100 ms
constexpr int chunks = 30 * 60 * 10; // 30 minutes

void BM_ArchiveAppendThirtyMinutes(benchmark::State& state)
{
    const QByteArray chunk(chunkBytes, '\x11');
    double wallSeconds = 0;
    for (auto _ : state) {
        QTemporaryDir temp;
        VirtualClock clock;
        const auto started = std::chrono::steady_clock::now();
        {
            RecordingArchive archive(sampleRate, QStringLiteral("openai-live"), std::chrono::seconds(60), temp.path(),
                                     std::nullopt, std::nullopt, std::nullopt, clock);
            for (int i = 0; i < chunks; ++i) {
                clock.advance(std::chrono::milliseconds(100));
                archive.append(chunk);
            }
            archive.close();
        }
        wallSeconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    }
    const double audioSeconds = double(chunks) / 10.0 * double(state.iterations());
    state.counters["realtime"] = audioSeconds / wallSeconds;
    state.SetBytesProcessed(int64_t(state.iterations()) * chunks * chunkBytes);
}

}

BENCHMARK(BM_ArchiveAppendThirtyMinutes)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_MAIN();
