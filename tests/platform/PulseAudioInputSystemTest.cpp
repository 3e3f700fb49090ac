// The sound-server seam against the private PulseAudio server that
// scripts/test starts (a null sink and a 440 Hz sine source).
#include "platform/linux/PulseAudioInputSystem.h"
#include "platform/AudioInputStream.h"
#include "platform/SoundServerError.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TestSoundServer.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QThread>
#include <condition_variable>
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

namespace {

TEST(PulseAudioInputSystem, ListsTheTestServersSources)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    PulseAudioInputSystem system;
    EXPECT_EQ(system.microphoneStatus(), AudioInputSystem::MicrophoneStatus::authorised);
    const auto sources = system.sources();
    ASSERT_TRUE(sources.has_value()) << "the server at PULSE_SERVER does not answer";
    const AudioSourceInfo* sine = nullptr;
    const AudioSourceInfo* monitor = nullptr;
    for (const auto& source : *sources) {
        EXPECT_NE(source.id, 0u);
        if (source.name == QLatin1String("vorlentic_sine"))
            sine = &source;
        if (source.name == QLatin1String("vorlentic_null.monitor"))
            monitor = &source;
    }
    ASSERT_TRUE(sine && monitor);
    EXPECT_EQ(sine->sampleRate, 48000u);
    EXPECT_EQ(sine->channelCount, 1u);
    EXPECT_FALSE(sine->isMonitor);
    EXPECT_FALSE(sine->isBuiltIn);
    EXPECT_FALSE(sine->isBluetooth);
    EXPECT_TRUE(monitor->isMonitor);
    EXPECT_EQ(system.defaultSourceID(), sine->id);
}

TEST(PulseAudioInputSystem, AStreamDeliversFloatBlocksOnItsOwnThread)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    PulseAudioInputSystem system;
    auto stream = system.makeStream();
    EXPECT_EQ(stream->sourceFormat(), (AudioInputFormat{48000, 1}));
    std::mutex lock;
    std::condition_variable arrived;
    uint32_t frames = 0;
    bool offCallerThread = true;
    QThread* caller = QThread::currentThread();
    stream->setReader([&](const float*, uint32_t count, AudioInputFormat format) {
        std::lock_guard guard(lock);
        frames += count;
        offCallerThread = offCallerThread && QThread::currentThread() != caller && format == AudioInputFormat{48000, 1};
        arrived.notify_all();
    });
    ASSERT_NO_THROW(stream->start());
    EXPECT_TRUE(stream->isRunning());
    // A tenth of a second of audio; the bound only keeps a broken server
    // from hanging the run, a loaded machine may take a while to deliver.
    {
        std::unique_lock guard(lock);
        arrived.wait_for(guard, std::chrono::seconds(20), [&] { return frames > 48000u / 10; });
    }
    stream->stop();
    EXPECT_FALSE(stream->isRunning());
    std::lock_guard guard(lock);
    EXPECT_GT(frames, 48000u / 10);
    EXPECT_TRUE(offCallerThread);
}

QString pactl(const QStringList& arguments)
{
    QProcess process;
    process.start(QStringLiteral("pactl"), arguments);
    if (!process.waitForFinished(5000) || process.exitCode() != 0)
        return {};
    return QString::fromUtf8(process.readAllStandardOutput()).trimmed();
}

TEST(PulseAudioInputSystem, ReportsTheRemovalOfTheSourceItRecords)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    // A source of this test's own, so that the other tests' default input
    // is left alone.
    const QString module = pactl({QStringLiteral("load-module"), QStringLiteral("module-sine-source"),
                                  QStringLiteral("source_name=vorlentic_removable"), QStringLiteral("rate=16000")});
    ASSERT_FALSE(module.isEmpty()) << "pactl could not load a second sine source";
    PulseAudioInputSystem system;
    uint32_t id = 0;
    for (const auto& source : system.sources().value_or(std::vector<AudioSourceInfo>{}))
        if (source.name == QLatin1String("vorlentic_removable"))
            id = source.id;
    ASSERT_NE(id, 0u);

    auto stream = system.makeStream();
    std::atomic<int> changes = 0;
    stream->setOnChange([&] { ++changes; });
    stream->selectSource(id);
    ASSERT_NO_THROW(stream->start());
    EXPECT_EQ(stream->sourceID(), id);
    EXPECT_EQ(stream->streamFormat(), (AudioInputFormat{16000, 1}));
    EXPECT_EQ(changes.load(), 0);

    pactl({QStringLiteral("unload-module"), module});
    QElapsedTimer waited;
    waited.start();
    while (changes.load() == 0 && waited.elapsed() < 2000)
        QThread::msleep(10);
    EXPECT_GT(changes.load(), 0);
    stream->stop();
}

TEST(PulseAudioInputSystem, AnUnreachableServerIsReportedQuickly)
{
    const ScopedEnvironmentVariable server("PULSE_SERVER", "unix:/nonexistent/vorlentic/native");
    {
        PulseAudioInputSystem system;
        QElapsedTimer elapsed;
        elapsed.start();
        EXPECT_EQ(system.microphoneStatus(), AudioInputSystem::MicrophoneStatus::denied);
        EXPECT_FALSE(system.sources().has_value());
        EXPECT_FALSE(system.defaultSourceID().has_value());
        auto stream = system.makeStream();
        EXPECT_THROW(stream->start(), SoundServerError);
        EXPECT_THROW(stream->sourceFormat(), SoundServerError);
        EXPECT_LT(elapsed.elapsed(), 2000);
    }
}

}
