#include "audio/AudioSilenceMonitor.h"

#include "audio/PCMTiming.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr Clock::Duration frameLength = std::chrono::milliseconds(20);
constexpr Clock::Duration windowLength = std::chrono::milliseconds(600);
constexpr std::size_t maximumFrames = 31;
constexpr double audibleRms = 0.002;
// A frame whose peak is this many times its rms is an isolated click.
constexpr double clickCrestFactor = 12;
constexpr int audibleFramesForSpeech = 6;
// Speech rises and falls; a hum or stationary noise keeps its loud and
// quiet frames close together.
constexpr double speechDynamicRange = 1.8;

int frameSizeFor(double sampleRate)
{
    return std::max(1, int(std::lround(std::chrono::duration<double>(frameLength).count() * sampleRate)));
}

QString normalisedWords(const QString& text)
{
    QString result;
    bool inWord = false;
    for (const QChar c : text) {
        if (c.isSpace()) {
            inWord = false;
            continue;
        }
        if (!inWord && !result.isEmpty())
            result += QLatin1Char(' ');
        result += c;
        inWord = true;
    }
    return result;
}

}

AudioSilenceMonitor::SpeechStatistics AudioSilenceMonitor::SpeechStatistics::none()
{
    return {0, -std::numeric_limits<double>::infinity()};
}

void AudioSilenceMonitor::reset(const QUuid& sessionID, Clock::Duration now)
{
    std::lock_guard guard(m_lock);
    m_sessionID = sessionID;
    m_startedAt = now;
    m_lastActivity = now;
    m_lastObservation = now;
    m_lastTranscript.clear();
    m_sampleRate = 0;
    m_speech = Clock::Duration::zero();
    m_sessionPeak = 0;
    clearAudioWindow();
}

void AudioSilenceMonitor::clearAudioWindow()
{
    m_frameSamples = 0;
    m_sum = 0;
    m_squares = 0;
    m_peak = 0;
    m_frames.clear();
}

void AudioSilenceMonitor::observe(const QByteArray& pcm16, double sampleRate, const QUuid& sessionID,
                                  Clock::Duration now)
{
    if (!std::isfinite(sampleRate) || sampleRate < 8000 || sampleRate > 192000 || pcm16.isEmpty()
        || pcm16.size() % 2 != 0)
        return;

    std::lock_guard guard(m_lock);
    if (!matches(sessionID) || now < m_lastObservation)
        return;
    m_lastObservation = now;
    if (sampleRate != m_sampleRate) {
        m_sampleRate = sampleRate;
        clearAudioWindow();
    }

    const qsizetype count = pcm16.size() / 2;
    const PCMTiming timing(sampleRate);
    const int frameSize = frameSizeFor(sampleRate);
    const auto* bytes = reinterpret_cast<const unsigned char*>(pcm16.constData());
    for (qsizetype i = 0; i < count; ++i) {
        const auto sample = qint16(quint16(bytes[2 * i]) | quint16(bytes[2 * i + 1]) << 8);
        const double x = double(sample) / 32768.0;
        m_sum += x;
        m_squares += x * x;
        const double magnitude = std::fabs(x);
        m_peak = std::max(m_peak, magnitude);
        m_sessionPeak = std::max(m_sessionPeak, magnitude);
        if (++m_frameSamples == frameSize)
            closeFrame(std::max(m_startedAt, now - timing.ofSamples(count - (i + 1))), frameSize);
    }
}

void AudioSilenceMonitor::closeFrame(Clock::Duration time, int frameSize)
{
    const double mean = m_sum / frameSize;
    const double meanSquare = m_squares / frameSize;
    // The mean is taken out, so a constant DC offset has no energy.
    const double rms = std::sqrt(std::max(meanSquare - mean * mean, 0.0));
    const bool audible = rms >= audibleRms && m_peak / std::max(rms, 0.000001) < clickCrestFactor;

    m_frames.push_back({time, rms, audible});
    std::erase_if(m_frames, [time](const Frame& f) { return time - f.time > windowLength; });
    if (m_frames.size() > maximumFrames)
        m_frames.erase(m_frames.begin(), m_frames.end() - qsizetype(maximumFrames));

    if (evaluateAudioWindow()) {
        m_lastActivity = std::max(m_lastActivity, time);
        m_speech += PCMTiming(m_sampleRate).ofSamples(frameSize);
    }
    m_frameSamples = 0;
    m_sum = 0;
    m_squares = 0;
    m_peak = 0;
}

bool AudioSilenceMonitor::evaluateAudioWindow()
{
    if (m_frames.empty() || !m_frames.back().audible)
        return false;
    const auto audibleCount = std::count_if(m_frames.begin(), m_frames.end(), [](const Frame& f) { return f.audible; });
    if (audibleCount < audibleFramesForSpeech)
        return false;
    m_sorted.clear();
    for (const Frame& f : m_frames)
        m_sorted.push_back(f.rms);
    std::sort(m_sorted.begin(), m_sorted.end());
    const std::size_t n = m_sorted.size();
    const double p10 = m_sorted[std::size_t(std::floor(double(n - 1) * 0.1))];
    const double p90 = m_sorted[std::size_t(std::floor(double(n - 1) * 0.9))];
    const double floor = speechDynamicRange * p10;
    return floor >= audibleRms ? p90 >= floor : p90 >= audibleRms;
}

void AudioSilenceMonitor::noteTranscriptActivity(const QString& text, const QUuid& sessionID, Clock::Duration now)
{
    const QString normalised = normalisedWords(text);
    if (normalised.isEmpty())
        return;
    std::lock_guard guard(m_lock);
    if (!matches(sessionID) || now < m_startedAt || normalised == m_lastTranscript)
        return;
    m_lastTranscript = normalised;
    recordTranscriptActivity(sessionID, now);
}

void AudioSilenceMonitor::noteTranscriptActivity(const QUuid& sessionID, Clock::Duration now)
{
    std::lock_guard guard(m_lock);
    recordTranscriptActivity(sessionID, now);
}

void AudioSilenceMonitor::recordTranscriptActivity(const QUuid& sessionID, Clock::Duration now)
{
    if (!matches(sessionID) || now < m_startedAt)
        return;
    m_lastActivity = std::max(m_lastActivity, now);
}

bool AudioSilenceMonitor::shouldFinish(const QUuid& sessionID, Clock::Duration now) const
{
    std::lock_guard guard(m_lock);
    if (!matches(sessionID) || now < m_startedAt)
        return false;
    return now - m_lastActivity >= silence;
}

AudioSilenceMonitor::SpeechStatistics AudioSilenceMonitor::speechStatistics(const QUuid& sessionID) const
{
    std::lock_guard guard(m_lock);
    if (!matches(sessionID))
        return SpeechStatistics::none();
    return {std::chrono::round<std::chrono::milliseconds>(m_speech).count(),
            m_sessionPeak > 0 ? 20.0 * std::log10(m_sessionPeak) : -std::numeric_limits<double>::infinity()};
}
