#pragma once
// Figures of a captured or decoded tone: its frequency from upward zero
// crossings and its peak, over 16-bit little-endian mono PCM.
#include <QByteArray>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace ToneAnalysis {

inline std::vector<int16_t> samplesOf(const QByteArray& pcm)
{
    std::vector<int16_t> samples(size_t(pcm.size()) / 2);
    std::memcpy(samples.data(), pcm.constData(), samples.size() * 2);
    return samples;
}

inline double frequency(const std::vector<int16_t>& samples, double rate)
{
    if (samples.size() < 2)
        return 0;
    int crossings = 0;
    for (size_t i = 1; i < samples.size(); ++i)
        if (samples[i - 1] < 0 && samples[i] >= 0)
            ++crossings;
    return crossings * rate / double(samples.size());
}

inline int peak(const std::vector<int16_t>& samples)
{
    int highest = 0;
    for (int16_t s : samples)
        highest = std::max(highest, std::abs(int(s)));
    return highest;
}

inline std::vector<float> sine(size_t frames, double rate, double frequency = 440, double amplitude = 0.5,
                               uint32_t channels = 1)
{
    std::vector<float> samples(frames * channels);
    for (size_t i = 0; i < frames; ++i)
        for (uint32_t c = 0; c < channels; ++c)
            samples[i * channels + c] = float(amplitude * std::sin(2 * M_PI * frequency * double(i) / rate));
    return samples;
}

}
