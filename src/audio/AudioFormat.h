#pragma once
// The shape of PCM audio: sample type, rate and channel count. Samples of
// several channels are always interleaved.
#include <cstdint>

struct AudioFormat {
    enum class SampleType { Float32, Int16 };

    SampleType sampleType = SampleType::Float32;
    double sampleRate = 0;
    uint32_t channelCount = 0;

    static AudioFormat float32(double rate, uint32_t channels) { return {SampleType::Float32, rate, channels}; }
    static AudioFormat int16(double rate, uint32_t channels) { return {SampleType::Int16, rate, channels}; }

    bool isUsable() const { return sampleRate > 0 && channelCount > 0; }
    uint32_t bytesPerSample() const { return sampleType == SampleType::Float32 ? 4 : 2; }
    uint32_t bytesPerFrame() const { return bytesPerSample() * channelCount; }

    friend bool operator==(const AudioFormat&, const AudioFormat&) = default;
};
