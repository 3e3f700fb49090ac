#include "audio/AudioCapture.h"
#include "audio/PCMTiming.h"
#include "audio/AudioDevices.h"
#include "audio/AudioError.h"
#include "platform/AudioInputSystem.h"
#include "platform/fake/FakeAudioInputSystem.h"

#include "audio/FakeCaptureEngine.h"
#include "core/time/VirtualClock.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

using namespace std::chrono_literals;
using Duration = AudioCapture::Duration;

class AudioCaptureTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        system = std::make_shared<FakeAudioInputSystem>();
        AudioSourceInfo mic;
        mic.id = 1;
        mic.description = QStringLiteral("Built-in Microphone");
        AudioSourceInfo usb;
        usb.id = 2;
        usb.description = QStringLiteral("USB Mic");
        AudioSourceInfo buds;
        buds.id = 3;
        buds.description = QStringLiteral("Buds");
        system->setSources(std::vector<AudioSourceInfo>{mic, usb, buds});
        AudioInputSystem::resetForTests(system);

        engine = std::make_shared<FakeCaptureEngine>();
        engine->devices = {{1, {}}, {2, {}}, {3, {AudioFormat::float32(16000, 1), true}}};
    }

    std::unique_ptr<AudioCapture> makeCapture()
    {
        AudioCapture::Options options;
        options.engine = engine;
        options.requestedDevice = [this](bool preferBuiltIn) -> std::optional<uint32_t> {
            return preferBuiltIn ? builtIn : std::optional<uint32_t>(defaultInput);
        };
        options.builtInDevice = [this] { return builtIn; };
        options.clock = &clock;
        options.deviceAlive = [this](uint32_t id) { return engine->devices.count(id) > 0; };
        auto capture = std::make_unique<AudioCapture>(options);
        capture->setOnChunk([this](const QByteArray& chunk) { pcm += chunk; });
        capture->setOnLevel([this](float level) { levels.push_back(level); });
        capture->setOnError([this](std::exception_ptr error) { errors.push_back(error); });
        capture->setOnNotice([this](const QString& notice) { notices << notice; });
        capture->setOnInterruption([this](const QString& notice) { interruptions << notice; });
        return capture;
    }

    // Moves the virtual clock on, running every check that falls due, then
    // what those checks queued for the main thread.
    void advance(Duration by)
    {
        clock.advance(by);
        pump();
    }

    Duration now() const { return clock.uptime(); }

    static void pump() { QCoreApplication::processEvents(); }

    int count(const QString& call) const { return int(engine->calls.count(call)); }

    std::shared_ptr<FakeAudioInputSystem> system;
    std::shared_ptr<FakeCaptureEngine> engine;
    std::optional<uint32_t> builtIn = 1;
    uint32_t defaultInput = 2;
    VirtualClock clock;
    QByteArray pcm;
    std::vector<float> levels;
    std::vector<std::exception_ptr> errors;
    QStringList notices;
    QStringList interruptions;
};

TEST_F(AudioCaptureTest, ConvertsEachBufferToMonoPcmAtTheSessionRate)
{
    engine->devices[2].hardware = AudioFormat::float32(48000, 2);
    auto capture = makeCapture();
    capture->setPreferBuiltInMic(false);
    capture->start(24000);
    EXPECT_EQ(engine->current, 2u);
    EXPECT_TRUE(capture->isEngineRunning());

    for (int i = 0; i < 20; ++i)
        engine->deliver(480, 0.01);
    // 20 x 480 frames at 48 kHz are 200 ms: about 4,800 frames at 24 kHz,
    // less what the filter still holds.
    EXPECT_EQ(pcm.size() % 2, 0);
    EXPECT_GT(pcm.size(), 2 * 4700);
    EXPECT_LE(pcm.size(), 2 * 4800);
    EXPECT_EQ(capture->captured(), PCMTiming(24000).ofBytes(pcm.size()));
    // A 0.01 tone is about -43 dBFS: level (−43 + 52) / 42.
    ASSERT_EQ(levels.size(), 20u);
    EXPECT_NEAR(levels.back(), (20 * std::log10(0.01 / std::sqrt(2.0)) + 52) / 42, 0.01);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioCaptureTest, AWarmStopKeepsTheEngineAndDropsLateBuffersOfTheOldCapture)
{
    auto capture = makeCapture();
    capture->start(24000);
    engine->deliver(4800);
    const auto oldTap = engine->currentTap();
    ASSERT_GT(capture->captured(), Clock::Duration::zero());

    capture->stop(true);
    EXPECT_TRUE(engine->running);
    EXPECT_EQ(count(u"stop"_s), 0);
    const int bytesBefore = int(pcm.size());
    engine->deliver(4800);
    EXPECT_EQ(pcm.size(), bytesBefore);

    capture->start(24000);
    EXPECT_EQ(count(u"start"_s), 1); // the warm engine is not started again
    EXPECT_EQ(capture->captured(), Clock::Duration::zero());
    // The old generation's tap stays quiet even if the engine keeps calling it.
    const float silence[480] = {};
    oldTap(AudioPCMBuffer::copyOfFloat(AudioFormat::float32(48000, 1), silence, 480));
    EXPECT_EQ(pcm.size(), bytesBefore);
    engine->deliver(4800);
    EXPECT_GT(pcm.size(), bytesBefore);

    capture->stop(false);
    EXPECT_FALSE(engine->running);
}

TEST_F(AudioCaptureTest, RebuildsTheConverterWhenTheBufferFormatChanges)
{
    auto capture = makeCapture();
    capture->start(16000);
    engine->deliver(4800);
    const int before = int(pcm.size());
    engine->devices[1].hardware = AudioFormat::float32(44100, 2);
    engine->deliver(4410);
    // 100 ms at each format: the output keeps the session's rate.
    EXPECT_NEAR(pcm.size() - before, 2 * 1600, 2 * 64);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioCaptureTest, RebuildsOnceWhenTheGraphDiffersFromTheHardware)
{
    engine->graphOverride = AudioFormat::float32(44100, 1);
    auto capture = makeCapture();
    capture->start(24000);
    EXPECT_EQ(engine->rebuilds, 1);
    EXPECT_FALSE(engine->tapFormat.has_value());
}

TEST_F(AudioCaptureTest, RecoversAFailedStartWithOneRebuildThenTheBuiltInMicrophone)
{
    struct Case {
        const char* name;
        std::set<uint32_t> failingStarts;
        int failNextStarts;
        bool preferBuiltIn;
        int rebuilds;
        uint32_t device; // 0: start fails
        QString notice;
    };
    const QString fallback = AudioCapture::fallbackNotice(QStringLiteral("USB Mic"), false);
    const Case cases[] = {
        {"fails once", {}, 1, false, 1, 2, {}},
        {"default input keeps failing", {2}, 0, false, 1, 1, fallback},
        {"built-in preferred and failing", {1}, 0, true, 1, 0, {}},
        {"no built-in microphone", {2}, 0, false, 1, 0, {}},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        SetUp();
        notices.clear();
        pcm.clear();
        errors.clear();
        if (QString::fromLatin1(test.name) == QLatin1String("no built-in microphone"))
            builtIn = std::nullopt;
        else
            builtIn = 1;
        engine->failingStarts = test.failingStarts;
        engine->failNextStarts = test.failNextStarts;
        auto capture = makeCapture();
        capture->setPreferBuiltInMic(test.preferBuiltIn);
        if (test.device == 0) {
            try {
                capture->start(24000);
                ADD_FAILURE() << "start succeeded";
            } catch (const AppError& error) {
                EXPECT_EQ(error.code(), QStringLiteral("-10868")); // the original error
            }
            EXPECT_FALSE(engine->running);
        } else {
            capture->start(24000);
            EXPECT_TRUE(notices.isEmpty()); // announced only after start has returned
            pump();
            EXPECT_EQ(engine->current, test.device);
            engine->deliver(4800);
            EXPECT_FALSE(pcm.isEmpty());
        }
        EXPECT_EQ(engine->rebuilds, test.rebuilds);
        EXPECT_EQ(notices, test.notice.isEmpty() ? QStringList() : QStringList{test.notice});
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(AudioCaptureTest, TheNextRecordingGoesBackToThePreferredInput)
{
    engine->failingStarts = {2};
    auto capture = makeCapture();
    capture->setPreferBuiltInMic(false);
    capture->start(24000);
    pump();
    ASSERT_EQ(engine->current, 1u);
    capture->stop(false);

    engine->failingStarts.clear();
    engine->calls.clear();
    capture->start(24000);
    EXPECT_EQ(engine->current, 2u);
    EXPECT_TRUE(engine->calls.contains(QStringLiteral("select 2")));
}

TEST_F(AudioCaptureTest, AnEngineFailureIsNeverRetried)
{
    struct UnresponsiveEngine : FakeCaptureEngine {
        void start() override { throw AudioError::engineUnresponsive(); }
    };
    auto unresponsive = std::make_shared<UnresponsiveEngine>();
    unresponsive->devices = engine->devices;
    engine = unresponsive;
    auto capture = makeCapture();
    capture->setPreferBuiltInMic(false);
    try {
        capture->start(24000);
        ADD_FAILURE() << "start succeeded";
    } catch (const AudioError& error) {
        EXPECT_EQ(error.kind(), AudioError::Kind::engineUnresponsive);
        EXPECT_EQ(error.userText(), QStringLiteral("The microphone didn't respond. Try again."));
    }
    EXPECT_EQ(engine->rebuilds, 0);
    EXPECT_FALSE(engine->calls.contains(QStringLiteral("select 1")));
}

TEST_F(AudioCaptureTest, ABluetoothInputMustDeliverItsFirstBufferInTime)
{
    defaultInput = 3;
    {
        // First buffer after 1.6 s: nothing happens.
        auto capture = makeCapture();
        capture->setPreferBuiltInMic(false);
        capture->start(24000);
        EXPECT_EQ(capture->watchdogSilence(1500ms, now() + 1500ms), 0ns); // held while the check is pending
        advance(1600ms);
        engine->deliver(1600);
        advance(400ms);
        EXPECT_EQ(engine->rebuilds, 0);
        EXPECT_TRUE(notices.isEmpty());
        EXPECT_EQ(capture->watchdogSilence(3s, now()), 3s);
        capture->stop(false);
    }
    {
        // Silent: one rebuild, a fresh 2 s, then the built-in microphone.
        auto capture = makeCapture();
        capture->setPreferBuiltInMic(false);
        const Duration startedAt = now();
        capture->start(24000);
        EXPECT_EQ(capture->watchdogSilence(2900ms, startedAt + 2900ms), 0ns);
        advance(2s);
        EXPECT_EQ(engine->rebuilds, 1);
        EXPECT_EQ(notices, QStringList{AudioCapture::restartBeforeAudioNotice()});
        EXPECT_EQ(engine->current, 3u);
        advance(1900ms);
        EXPECT_EQ(engine->current, 3u);
        advance(100ms);
        EXPECT_EQ(engine->current, 1u);
        EXPECT_EQ(notices.last(), AudioCapture::fallbackNotice(QStringLiteral("Buds"), false));
        EXPECT_EQ(engine->rebuilds, 1);
        // After the recovery the watchdog counts from the moment capture resumed.
        EXPECT_EQ(capture->watchdogSilence(10s, now() + 500ms), 500ms);
        engine->deliver(4800);
        EXPECT_FALSE(pcm.isEmpty());
        EXPECT_TRUE(errors.empty());
    }
}

TEST_F(AudioCaptureTest, ABluetoothInputThatFallsSilentMidRecordingIsReplaced)
{
    defaultInput = 3;
    auto capture = makeCapture();
    capture->setPreferBuiltInMic(false);
    capture->start(16000);
    engine->deliver(1600);
    advance(2s);
    const int bytesBefore = int(pcm.size());
    const Clock::Duration capturedBefore = capture->captured();

    // An unchanged-format notice, then silence: checked after 1.0 s.
    engine->configurationChange();
    pump();
    advance(1s);
    EXPECT_EQ(engine->rebuilds, 1);
    EXPECT_EQ(interruptions, QStringList{AudioCapture::restartNotice()});
    advance(2s);
    EXPECT_EQ(engine->current, 1u);
    EXPECT_EQ(interruptions.last(), AudioCapture::fallbackNotice(QStringLiteral("Buds"), true));

    engine->deliver(1600);
    EXPECT_GT(pcm.size(), bytesBefore);
    EXPECT_GT(capture->captured(), capturedBefore); // the duration continues
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioCaptureTest, WithoutAFallbackSilenceIsLeftToTheWatchdog)
{
    engine->defaultDevice = engine->current = 3;
    builtIn = std::nullopt;
    auto capture = makeCapture();
    capture->setPreferBuiltInMic(true);
    capture->start(24000);
    advance(2s);
    advance(2s);
    EXPECT_EQ(engine->rebuilds, 1);
    EXPECT_EQ(engine->current, 3u);
    EXPECT_TRUE(errors.empty());
    // Nothing holds the watchdog any more; it counts from the recovery.
    EXPECT_EQ(capture->watchdogSilence(4s, now()), 2s);
}

TEST_F(AudioCaptureTest, ConfigurationChangesRestartOnceAndNeverAfterAStop)
{
    auto capture = makeCapture();
    capture->start(24000);
    engine->deliver(4800);

    // Unchanged input: nothing happens.
    engine->configurationChange();
    pump();
    EXPECT_EQ(count(u"installTap"_s), 1);

    // Two notices for one change: one restart, reported as an interruption.
    engine->devices[1].hardware = AudioFormat::float32(44100, 1);
    engine->configurationChange();
    engine->configurationChange();
    pump();
    EXPECT_EQ(count(u"installTap"_s), 2);
    EXPECT_EQ(interruptions, QStringList{AudioCapture::restartNotice()});

    // A notice queued before a stop does nothing after it.
    engine->devices[1].hardware = AudioFormat::float32(48000, 1);
    engine->configurationChange();
    capture->stop(false);
    pump();
    EXPECT_EQ(count(u"installTap"_s), 2);
    EXPECT_TRUE(errors.empty());
}

TEST_F(AudioCaptureTest, AVanishedDeviceIsDiscardedBeforeTheNextStart)
{
    auto capture = makeCapture();
    capture->setPreferBuiltInMic(false);
    capture->start(24000);
    capture->stop(false);
    engine->devices.erase(2);
    engine->devices[4] = {};
    defaultInput = 4;
    engine->calls.clear();
    capture->start(24000);
    EXPECT_EQ(engine->rebuilds, 1);
    EXPECT_EQ(engine->current, 4u);
    EXPECT_FALSE(engine->calls.contains(QStringLiteral("removeTap")));
}

TEST(AudioCaptureTexts, NoticesAndFormats)
{
    EXPECT_EQ(AudioCapture::fallbackNotice(std::nullopt, false),
              QStringLiteral(
                  "The selected microphone didn't start \u2014 using the built-in microphone for this recording."));
    EXPECT_EQ(AudioCapture::fallbackNotice(QStringLiteral("Buds"), true),
              QStringLiteral(
                  "Buds stopped sending audio \u2014 using the built-in microphone for the rest of this recording. A "
                  "brief gap may be missing."));
    EXPECT_EQ(AudioCapture::describe(AudioFormat::float32(44100.7, 2)), QStringLiteral("44100 Hz 2 ch"));
}

}
