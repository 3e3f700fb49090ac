#pragma once
// One buffer of captured PCM in an AudioFormat: interleaved samples, a
// capacity fixed at creation and the number of frames actually held.
#include "audio/AudioFormat.h"

#include <cstdint>
#include <vector>

class AudioPCMBuffer {
public:
    AudioPCMBuffer() = default;
    AudioPCMBuffer(const AudioFormat& format, uint32_t frameCapacity);
    // A full buffer holding a copy of `frames` interleaved float frames.
    static AudioPCMBuffer copyOfFloat(const AudioFormat& format, const float* samples, uint32_t frames);
    // A full buffer holding a copy of `frames` interleaved 16-bit frames.
    static AudioPCMBuffer copyOfInt16(const AudioFormat& format, const int16_t* samples, uint32_t frames);

    const AudioFormat& format() const { return m_format; }
    uint32_t frameCapacity() const { return m_capacity; }
    uint32_t frameLength() const { return m_length; }
    // Clamped to the capacity.
    void setFrameLength(uint32_t frames);

    // Interleaved samples; null unless the format has that sample type.
    float* floatData();
    const float* floatData() const;
    int16_t* int16Data();
    const int16_t* int16Data() const;

private:
    AudioFormat m_format;
    uint32_t m_capacity = 0;
    uint32_t m_length = 0;
    std::vector<float> m_float;
    std::vector<int16_t> m_int16;
};
