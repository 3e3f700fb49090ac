#include "audio/AudioSilenceMonitor.h"
#include "core/time/Clock.h"

#include <QtEndian>
#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr double kRate = 16000;

// A reading of the caller's clock, `seconds` after its origin.
Clock::Duration at(double seconds)
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(seconds));
}
constexpr double pi = 3.14159265358979323846;

// Sample value (-1...1) at a time in seconds.
using Signal = std::function<double(double)>;

// Deterministic white noise in -1...1.
double noise(double t)
{
    auto x = quint32(std::llround(t * 1e6)) * 2654435761u;
    x ^= x >> 13;
    x *= 0x5bd1e995u;
    x ^= x >> 15;
    return double(x) / 2147483648.0 - 1.0;
}

// Syllables: 150 ms of loud noise, 100 ms of quiet breath, repeated.
double speech(double t)
{
    return noise(t) * (std::fmod(t, 0.25) < 0.15 ? 0.3 : 0.02);
}

double silence(double)
{
    return 0;
}

QByteArray render(const Signal& signal, double from, double to, double rate)
{
    const auto count = qsizetype(std::llround((to - from) * rate));
    QByteArray bytes(count * 2, Qt::Uninitialized);
    for (qsizetype i = 0; i < count; ++i) {
        const double v = std::clamp(signal(from + double(i + 1) / rate) * 32768.0, -32768.0, 32767.0);
        qToLittleEndian(qint16(std::lround(v)), bytes.data() + 2 * i);
    }
    return bytes;
}

// Feeds the signal in 100 ms chunks from `from` to `to` (seconds).
void feed(AudioSilenceMonitor& monitor, const QUuid& id, const Signal& signal, double from, double to,
          double rate = kRate)
{
    for (double t = from; t + 1e-9 < to; t += 0.1)
        monitor.observe(render(signal, t, t + 0.1, rate), rate, id, at(t + 0.1));
}

class AudioSilenceMonitorTest : public ::testing::Test {
protected:
    AudioSilenceMonitor monitor;
    QUuid id = QUuid::createUuid();
    void SetUp() override { monitor.reset(id, at(0)); }
};

TEST_F(AudioSilenceMonitorTest, SilenceFinishesAfterTwelveSeconds)
{
    feed(monitor, id, silence, 0, 12);
    EXPECT_FALSE(monitor.shouldFinish(id, at(11.9)));
    EXPECT_TRUE(monitor.shouldFinish(id, at(12.0)));
    EXPECT_EQ(monitor.speechStatistics(id).audibleMilliseconds, 0);
    EXPECT_EQ(monitor.speechStatistics(id).peakDBFS, -std::numeric_limits<double>::infinity());
}

TEST_F(AudioSilenceMonitorTest, SpeechMovesTheDeadline)
{
    feed(monitor, id, silence, 0, 5);
    feed(monitor, id, speech, 5, 6);
    feed(monitor, id, silence, 6, 10);
    EXPECT_FALSE(monitor.shouldFinish(id, at(17.5))) << "speech until 6 s";
    EXPECT_TRUE(monitor.shouldFinish(id, at(18.01)));

    const auto stats = monitor.speechStatistics(id);
    EXPECT_GT(stats.audibleMilliseconds, 400);
    EXPECT_LE(stats.audibleMilliseconds, 1000);
    EXPECT_EQ(stats.audibleMilliseconds % 20, 0) << "whole 20 ms frames";
    EXPECT_NEAR(stats.peakDBFS, 20 * std::log10(0.3), 0.5);
}

TEST_F(AudioSilenceMonitorTest, SteadySoundsAndClicksAreNotSpeech)
{
    const std::vector<std::pair<const char*, Signal>> cases = {
        {"DC offset", [](double) { return 0.05; }},
        {"hum", [](double t) { return 0.2 * std::sin(2 * pi * 120 * t); }},
        {"stationary noise", [](double t) { return 0.1 * noise(t); }},
        {"clicks", [](double t) { return std::fmod(t, 0.3) < 1.0 / kRate ? 0.6 : 0.0; }},
    };
    for (const auto& [name, signal] : cases) {
        monitor.reset(id, at(0));
        feed(monitor, id, signal, 0, 12.5);
        EXPECT_TRUE(monitor.shouldFinish(id, at(12.5))) << name;
        EXPECT_EQ(monitor.speechStatistics(id).audibleMilliseconds, 0) << name;
    }
}

TEST_F(AudioSilenceMonitorTest, OnlyNewTranscriptWordsCount)
{
    monitor.noteTranscriptActivity(QStringLiteral("hello there"), id, at(5));
    monitor.noteTranscriptActivity(QStringLiteral(" hello\n there "), id, at(8));
    monitor.noteTranscriptActivity(QStringLiteral("   "), id, at(8));
    EXPECT_TRUE(monitor.shouldFinish(id, at(17))) << "repeats do not extend";
    monitor.noteTranscriptActivity(QStringLiteral("hello there friend"), id, at(9));
    EXPECT_FALSE(monitor.shouldFinish(id, at(20.9)));
    monitor.noteTranscriptActivity(id, at(10));
    EXPECT_FALSE(monitor.shouldFinish(id, at(21.9)));
    EXPECT_TRUE(monitor.shouldFinish(id, at(22)));
}

TEST_F(AudioSilenceMonitorTest, CallsOutsideTheSessionOrOutOfOrderChangeNothing)
{
    const QUuid old = QUuid::createUuid();
    const QByteArray loud = render(speech, 0, 0.1, kRate);
    monitor.observe(loud, kRate, old, at(1));
    monitor.noteTranscriptActivity(QStringLiteral("late words"), old, at(11));
    monitor.noteTranscriptActivity(old, at(11));
    EXPECT_FALSE(monitor.shouldFinish(old, at(100)));
    EXPECT_EQ(monitor.speechStatistics(old), AudioSilenceMonitor::SpeechStatistics::none());

    // Invalid chunks never reach the statistics.
    monitor.observe(loud.left(loud.size() - 1), kRate, id, at(1));
    monitor.observe(loud, 7999, id, at(1));
    monitor.observe(loud, 192001, id, at(1));
    monitor.observe(loud, std::nan(""), id, at(1));
    EXPECT_EQ(monitor.speechStatistics(id),
              (AudioSilenceMonitor::SpeechStatistics{0, -std::numeric_limits<double>::infinity()}));

    monitor.observe(render(silence, 0, 0.1, kRate), kRate, id, at(2));
    monitor.observe(loud, kRate, id, at(1.5)); // earlier than the last chunk
    EXPECT_EQ(monitor.speechStatistics(id).peakDBFS, -std::numeric_limits<double>::infinity());

    EXPECT_TRUE(monitor.shouldFinish(id, at(12)));
    EXPECT_FALSE(monitor.shouldFinish(id, at(-1)));
}

TEST_F(AudioSilenceMonitorTest, FullScaleSampleAndRateChanges)
{
    QByteArray minimum(2, Qt::Uninitialized);
    qToLittleEndian(qint16(-32768), minimum.data());
    monitor.observe(minimum, kRate, id, at(0.001));
    EXPECT_DOUBLE_EQ(monitor.speechStatistics(id).peakDBFS, 0.0);

    feed(monitor, id, speech, 0.1, 2.1);
    const long long spoken = monitor.speechStatistics(id).audibleMilliseconds;
    EXPECT_GT(spoken, 0);
    // A new rate starts a fresh window; what was measured stays.
    monitor.observe(render(silence, 2.1, 2.2, 48000), 48000, id, at(2.2));
    EXPECT_EQ(monitor.speechStatistics(id).audibleMilliseconds, spoken);
    EXPECT_FALSE(monitor.shouldFinish(id, at(13.0)));
    feed(monitor, id, speech, 2.2, 3.2, 48000);
    EXPECT_GT(monitor.speechStatistics(id).audibleMilliseconds, spoken);
}

// Months of uptime: the quiet time is exact to the nanosecond, where seconds
// as floating point lost the last steps of the count.
TEST_F(AudioSilenceMonitorTest, TheQuietTimeIsExactAfterLongUptime)
{
    const Clock::Duration start = std::chrono::hours(24 * 200) + std::chrono::nanoseconds(123456789);
    monitor.reset(id, start);
    monitor.noteTranscriptActivity(id, start);
    EXPECT_FALSE(monitor.shouldFinish(id, start + AudioSilenceMonitor::silence - std::chrono::nanoseconds(1)));
    EXPECT_TRUE(monitor.shouldFinish(id, start + AudioSilenceMonitor::silence));
}

}
