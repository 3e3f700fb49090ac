#pragma once
// Decides when a dictation has gone quiet long enough to finish by itself,
// and measures how much speech it held. Two kinds of evidence move the
// activity clock forward: speech in the microphone's PCM (as opposed to hum,
// steady noise, clicks or a DC offset) and new words in the running
// transcript.
//
// Times are readings of one monotonic clock chosen by the caller (a Clock's
// uptime). Every call
// carries the session's identifier; calls for any other session are ignored,
// so late callbacks of an earlier recording cannot touch the current one.
// observe() runs on the audio thread, the rest on the main thread: every
// public call holds the one mutex for its whole body.
#include "core/time/Clock.h"
#include "product/SharedProductDefaults.h"

#include <QByteArray>
#include <QString>
#include <QUuid>
#include <mutex>
#include <optional>
#include <vector>

class AudioSilenceMonitor {
public:
    struct SpeechStatistics {
        long long audibleMilliseconds = 0;
        double peakDBFS = 0;

        bool operator==(const SpeechStatistics&) const = default;
        static SpeechStatistics none();
    };

    // Quiet time after which a recording finishes (the product default).
    static constexpr Clock::Duration silence = SharedProduct::Defaults::silence;

    AudioSilenceMonitor() = default;

    void reset(const QUuid& sessionID, Clock::Duration now);
    // A chunk of 16-bit little-endian mono PCM whose last sample was
    // captured at now.
    void observe(const QByteArray& pcm16, double sampleRate, const QUuid& sessionID, Clock::Duration now);
    // The current partial transcript: counts only when its words changed.
    void noteTranscriptActivity(const QString& text, const QUuid& sessionID, Clock::Duration now);
    // Activity the caller has already judged to count.
    void noteTranscriptActivity(const QUuid& sessionID, Clock::Duration now);
    bool shouldFinish(const QUuid& sessionID, Clock::Duration now) const;
    SpeechStatistics speechStatistics(const QUuid& sessionID) const;

private:
    struct Frame {
        Clock::Duration time;
        double rms;
        bool audible;
    };

    bool matches(const QUuid& sessionID) const { return m_sessionID && *m_sessionID == sessionID; }
    void clearAudioWindow();
    void closeFrame(Clock::Duration time, int frameSize);
    bool evaluateAudioWindow();
    void recordTranscriptActivity(const QUuid& sessionID, Clock::Duration now);

    mutable std::mutex m_lock;
    std::optional<QUuid> m_sessionID;
    Clock::Duration m_startedAt{0};
    Clock::Duration m_lastActivity{0};
    Clock::Duration m_lastObservation{0};
    QString m_lastTranscript;
    double m_sampleRate = 0;
    int m_frameSamples = 0;
    double m_sum = 0;
    double m_squares = 0;
    double m_peak = 0;
    std::vector<Frame> m_frames;
    std::vector<double> m_sorted; // scratch for the percentile, reused
    Clock::Duration m_speech{0};
    double m_sessionPeak = 0;
};
