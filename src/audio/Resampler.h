#pragma once
// Converts interleaved PCM of one input format to 16-bit mono at an output
// rate, with FFmpeg's resampler. Its filter state carries over from one
// buffer to the next, so a stream cut into many small buffers comes out as
// one continuous signal. Several input channels are mixed down (scaled so
// that the mix cannot clip). A different input format needs a new Resampler.
#include "audio/AudioFormat.h"

#include <QByteArray>
#include <cstdint>

struct SwrContext;
class AudioPCMBuffer;

class Resampler {
public:
    // Throws AudioError (conversion) when FFmpeg cannot make the conversion.
    Resampler(const AudioFormat& input, double outputRate);
    ~Resampler();
    Resampler(const Resampler&) = delete;
    Resampler& operator=(const Resampler&) = delete;

    const AudioFormat& inputFormat() const { return m_input; }
    double outputRate() const { return m_outputRate; }

    // Converts `frames` interleaved frames of the input format into at most
    // `capacity` output samples; whatever does not fit or is still held by
    // the filter stays inside for the next call. Returns the samples
    // written, or a negative FFmpeg error.
    int convert(const void* samples, uint32_t frames, int16_t* output, int capacity);
    // Convenience: one buffer in, its 16-bit little-endian bytes out.
    // Throws AudioError (conversion) on a conversion failure.
    QByteArray convert(const AudioPCMBuffer& buffer);
    // Drains what the filter still holds (the end of a stream).
    QByteArray flush();

private:
    AudioFormat m_input;
    double m_outputRate;
    SwrContext* m_context = nullptr;
};
