#include "audio/AudioPCMBuffer.h"

#include <algorithm>

AudioPCMBuffer::AudioPCMBuffer(const AudioFormat& format, uint32_t frameCapacity)
    : m_format(format)
    , m_capacity(frameCapacity)
{
    const size_t samples = size_t(frameCapacity) * format.channelCount;
    if (format.sampleType == AudioFormat::SampleType::Float32)
        m_float.assign(samples, 0.0f);
    else
        m_int16.assign(samples, 0);
}

AudioPCMBuffer AudioPCMBuffer::copyOfFloat(const AudioFormat& format, const float* samples, uint32_t frames)
{
    AudioPCMBuffer buffer(format, frames);
    if (buffer.floatData() && samples)
        std::copy_n(samples, size_t(frames) * format.channelCount, buffer.floatData());
    buffer.m_length = frames;
    return buffer;
}

AudioPCMBuffer AudioPCMBuffer::copyOfInt16(const AudioFormat& format, const int16_t* samples, uint32_t frames)
{
    AudioPCMBuffer buffer(format, frames);
    if (buffer.int16Data() && samples)
        std::copy_n(samples, size_t(frames) * format.channelCount, buffer.int16Data());
    buffer.m_length = frames;
    return buffer;
}

void AudioPCMBuffer::setFrameLength(uint32_t frames)
{
    m_length = std::min(frames, m_capacity);
}

float* AudioPCMBuffer::floatData()
{
    return m_float.empty() ? nullptr : m_float.data();
}

const float* AudioPCMBuffer::floatData() const
{
    return m_float.empty() ? nullptr : m_float.data();
}

int16_t* AudioPCMBuffer::int16Data()
{
    return m_int16.empty() ? nullptr : m_int16.data();
}

const int16_t* AudioPCMBuffer::int16Data() const
{
    return m_int16.empty() ? nullptr : m_int16.data();
}
