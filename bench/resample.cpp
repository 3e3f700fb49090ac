// Resampling 60 s of 48 kHz stereo float to 24 kHz 16-bit mono, in the
// 1,024-frame buffers the live engine delivers.
#include "audio/AudioFormat.h"
#include "audio/Resampler.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

static void BM_Resample60sStereo48kTo24kMono(benchmark::State& state)
{
    constexpr uint32_t rate = 48000;
    constexpr uint32_t frames = 60 * rate;
    constexpr uint32_t buffer = 1024;
    std::vector<float> input(size_t(frames) * 2);
    for (uint32_t i = 0; i < frames; ++i) {
        input[2 * i] = float(0.5 * std::sin(2 * M_PI * 440 * i / rate));
        input[2 * i + 1] = float(0.3 * std::sin(2 * M_PI * 660 * i / rate));
    }
    std::vector<int16_t> output(buffer);
    for (auto _ : state) {
        Resampler resampler(AudioFormat::float32(rate, 2), 24000);
        int64_t produced = 0;
        for (uint32_t at = 0; at < frames; at += buffer) {
            const uint32_t n = std::min(buffer, frames - at);
            produced += resampler.convert(input.data() + size_t(at) * 2, n, output.data(), int(output.size()));
        }
        benchmark::DoNotOptimize(produced);
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * frames);
}
BENCHMARK(BM_Resample60sStereo48kTo24kMono)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
