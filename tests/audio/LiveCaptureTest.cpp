// Records the private PulseAudio server's 440 Hz sine source (started by
// scripts/test) through the live engine and the audio capture into the
// recording archive, as a dictation does.
#include "audio/AudioCapture.h"
#include "audio/PCMTiming.h"
#include "audio/AudioCaptureEngine.h"
#include "audio/AudioDevices.h"
#include "audio/AudioError.h"
#include "audio/MicrophoneCaptureEngine.h"
#include "audio/RecordingArchive.h"
#include "platform/AudioInputSystem.h"
#include "platform/linux/PulseAudioInputSystem.h"

#include "audio/ToneAnalysis.h"
#include "support/EventLoopPump.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/TestSoundServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QThread>
#include <gtest/gtest.h>

#include <mutex>

namespace {

TEST(LiveCapture, RecordsTheTestServersToneAt24kHz)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    AudioInputSystem::resetForTests();
    ASSERT_EQ(AudioDevices::microphoneStatus(), 3) << "the sound server at PULSE_SERVER does not accept us";
    const auto defaultInput = AudioDevices::defaultInputDeviceID();
    ASSERT_TRUE(defaultInput.has_value());
    EXPECT_EQ(AudioDevices::transportName(*defaultInput), QStringLiteral("virtual"));

    AudioCapture::Options options;
    options.engine = AudioCapture::makeMicrophoneEngine();
    options.deviceAlive = [](uint32_t id) { return AudioDevices::isAlive(id); };
    AudioCapture capture(options);
    capture.setPreferBuiltInMic(false);

    QTemporaryDir recovery;
    RecordingArchive archive(24000, QStringLiteral("openai"), std::chrono::seconds(60), recovery.path());

    std::mutex lock;
    QByteArray pcm;
    std::vector<float> levels;
    std::vector<std::exception_ptr> errors;
    capture.setOnChunk([&](const QByteArray& chunk) {
        std::lock_guard guard(lock);
        pcm += chunk;
        archive.append(chunk);
    });
    capture.setOnLevel([&](float level) {
        std::lock_guard guard(lock);
        levels.push_back(level);
    });
    capture.setOnError([&](std::exception_ptr error) { errors.push_back(error); });

    ASSERT_NO_THROW(capture.start(24000));
    EXPECT_TRUE(capture.isEngineRunning());
    EXPECT_EQ(capture.inputDeviceID(), *defaultInput);
    EXPECT_EQ(capture.engine()->inputFormat(), AudioFormat::float32(48000, 1));
    // Half a second of audio; the bound only keeps a broken stream from
    // hanging the run.
    const auto recorded = [&] {
        std::lock_guard guard(lock);
        return pcm.size() >= 2 * 12000;
    };
    EXPECT_TRUE(pumpUntil(recorded, std::chrono::seconds(30)));
    capture.stop(false);
    EXPECT_FALSE(capture.isEngineRunning());

    std::lock_guard guard(lock);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(pcm.size() % 2, 0);
    EXPECT_EQ(capture.captured(), PCMTiming(24000).ofBytes(pcm.size()));
    // The tone keeps its pitch only if the samples really are at 24 kHz.
    const auto samples = ToneAnalysis::samplesOf(pcm);
    EXPECT_NEAR(ToneAnalysis::frequency(samples, 24000), 440, 5);
    EXPECT_GT(ToneAnalysis::peak(samples), 1000);
    ASSERT_FALSE(levels.empty());
    EXPECT_GT(levels.back(), 0.0f);

    // Every recorded byte is on disk, and a reader that reopens the folder
    // (as a retry after a crash does) gets the same audio back.
    const QString folder = archive.directory();
    archive.close();
    RecordingArchive reopened(folder, false);
    EXPECT_EQ(reopened.manifest().sampleRate, 24000);
    EXPECT_EQ(reopened.manifest().byteCount, pcm.size());
    EXPECT_EQ(reopened.read(0, pcm.size()), pcm);
}

TEST(LiveCapture, AnUnreachableSoundServerIsAClearAudioError)
{
    ScopedEnvironmentVariable server("PULSE_SERVER", "unix:/nonexistent/vorlentic/native");
    MicrophoneCaptureEngine engine(std::make_shared<PulseAudioInputSystem>());
    QElapsedTimer elapsed;
    elapsed.start();
    try {
        engine.start();
        FAIL() << "started without a sound server";
    } catch (const AudioError& error) {
        EXPECT_EQ(error.kind(), AudioError::Kind::soundServerUnavailable);
        EXPECT_FALSE(AudioError::isEngineFailure(error));
    }
    EXPECT_LT(elapsed.elapsed(), 2000);
}

}

#include "audio/AudioFileFixtures.h"
#include "core/io/ProcessContext.h"
#include "platform/fake/FakeAudioInputSystem.h"

#include <QTemporaryDir>

namespace {

TEST(TestAudioCapture, AConfiguredClipStandsInForTheMicrophone)
{
    QTemporaryDir dir;
    const QString clip = dir.filePath(QStringLiteral("clip.wav"));
    ASSERT_TRUE(AudioFileFixtures::writeWav(clip, ToneAnalysis::sine(48000, 48000), 48000, 1));
    const QStringList arguments = ProcessContext::arguments();
    const QHash<QString, QString> environment = ProcessContext::environment();
    ProcessContext::setForTests(arguments, {{QStringLiteral("VORLENTIC_TEST_AUDIO_FILE"), clip}});
    AudioInputSystem::resetForTests(std::make_shared<FakeAudioInputSystem>());
    {
        std::mutex lock;
        QByteArray pcm;
        AudioCapture capture;
        capture.setOnChunk([&](const QByteArray& chunk) {
            std::lock_guard guard(lock);
            pcm += chunk;
        });
        capture.start(16000);
        // The engine is paced by the live clock; wait for 0.15 s of audio.
        EXPECT_TRUE(pumpUntil(
            [&] {
                std::lock_guard guard(lock);
                return pcm.size() > int(2 * 16000 * 0.15);
            },
            std::chrono::seconds(30)));
        capture.stop(false);
        std::lock_guard guard(lock);
        EXPECT_NEAR(ToneAnalysis::frequency(ToneAnalysis::samplesOf(pcm), 16000), 440, 10);
    }
    AudioInputSystem::resetForTests();
    ProcessContext::setForTests(arguments, environment);
}

}
