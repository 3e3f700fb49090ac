#pragma once
// How long a stretch of 16-bit mono PCM lasts at one sample rate, and how
// many samples or bytes a duration takes. Durations stay typed inside the
// program; seconds as numbers appear only where reports and logs are written.
#include "core/time/Clock.h"

#include <QtGlobal>
#include <chrono>

class PCMTiming {
public:
    explicit PCMTiming(double sampleRate)
        : m_sampleRate(sampleRate)
    {
    }

    double sampleRate() const { return m_sampleRate; }

    // Whole samples in `duration`, rounded down.
    qint64 samples(Clock::Duration duration) const
    {
        return qint64(std::chrono::duration<double>(duration).count() * m_sampleRate);
    }
    qint64 bytes(Clock::Duration duration) const { return samples(duration) * 2; }

    Clock::Duration ofSamples(qint64 samples) const { return ofSeconds(double(samples) / m_sampleRate); }
    Clock::Duration ofBytes(qint64 bytes) const { return ofSeconds(double(bytes) * 0.5 / m_sampleRate); }

    // For log lines and reports.
    double seconds(qint64 bytes) const { return double(bytes) * 0.5 / m_sampleRate; }
    int milliseconds(qint64 bytes) const { return int(double(bytes) * 500.0 / m_sampleRate); }
    int samplesMilliseconds(qint64 samples) const { return int(double(samples) / m_sampleRate * 1000.0); }

private:
    // Rounded, so that a count of samples made from a duration gives that duration back.
    static Clock::Duration ofSeconds(double seconds)
    {
        return std::chrono::round<Clock::Duration>(std::chrono::duration<double>(seconds));
    }

    double m_sampleRate = 0;
};
