#include "audio/AudioPCMBuffer.h"
#include "audio/TestAudioClipQueue.h"
#include "audio/TestAudioFileEngine.h"
#include "audio/TestAudioFiles.h"
#include "audio/TestAudioHookEngine.h"

#include "core/error/AppError.h"
#include "core/time/VirtualClock.h"
#include "support/EventLoopPump.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

using namespace std::chrono_literals;

void touch(const QString& path, const QByteArray& content = "x")
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(content);
}

struct LogLines {
    std::shared_ptr<QStringList> lines = std::make_shared<QStringList>();
    std::function<void(const QString&)> sink() const
    {
        return [l = lines](const QString& line) { l->append(line); };
    }
};

TEST(TestAudioHookConfiguration, ReadsTheThreeVariables)
{
    EXPECT_FALSE(TestAudioHook::configuration({}).has_value());
    EXPECT_FALSE(TestAudioHook::configuration({{TestAudioHook::fileVariable, QStringLiteral("  \n")},
                                               {TestAudioHook::directoryVariable, QString()}})
                     .has_value());
    VirtualClock clock;
    EXPECT_EQ(TestAudioHook::makeEngine(
                  {}, [](const QString&) {}, nullptr, clock),
              nullptr);

    const auto config = TestAudioHook::configuration({{TestAudioHook::fileVariable, QStringLiteral(" /a/b/../c.wav ")},
                                                      {TestAudioHook::controlVariable, QStringLiteral("~/next")}});
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->file, QStringLiteral("/a/c.wav"));
    EXPECT_EQ(config->control, QDir::cleanPath(QDir::homePath() + QStringLiteral("/next")));
    EXPECT_FALSE(config->directory.has_value());

    LogLines log;
    const auto engine = TestAudioHook::makeEngine({{TestAudioHook::controlVariable, QStringLiteral("/tmp/next")}},
                                                  log.sink(), nullptr, clock);
    EXPECT_NE(engine, nullptr);
    EXPECT_EQ(*log.lines,
              QStringList{QStringLiteral("test audio: hook active (next-file); the microphone is not used")});
}

TEST(TestAudioClipQueue, ControlFileThenFolderThenFixedClip)
{
    QTemporaryDir temp;
    const QString clips = temp.filePath(QStringLiteral("clips"));
    QDir().mkpath(clips);
    for (const char* name : {"b.wav", "a.WAV", "notes.txt", ".hidden.wav"})
        touch(clips + QLatin1Char('/') + QLatin1String(name));
    const QString control = temp.filePath(QStringLiteral("next"));
    LogLines log;
    TestAudioClipQueue queue({temp.filePath(QStringLiteral("fixed.wav")), clips, control}, log.sink());

    touch(control, "\n   \n  sub/one.wav  \nother.wav\n");
    EXPECT_EQ(queue.nextClipURL(), temp.filePath(QStringLiteral("sub/one.wav")));
    EXPECT_FALSE(QFile::exists(control)) << "the control file is used once";
    touch(control, " \n\n");
    EXPECT_EQ(queue.nextClipURL(), std::nullopt) << "an empty control file means silence, not the folder";
    EXPECT_EQ(log.lines->last(), QStringLiteral("test audio: control file was empty; delivering silence"));

    EXPECT_EQ(queue.nextClipURL(), clips + QStringLiteral("/a.WAV"));
    touch(clips + QStringLiteral("/0.wav")); // added later, played among the unplayed
    EXPECT_EQ(queue.nextClipURL(), clips + QStringLiteral("/0.wav"));
    EXPECT_EQ(queue.nextClipURL(), clips + QStringLiteral("/b.wav"));
    EXPECT_EQ(queue.nextClipURL(), temp.filePath(QStringLiteral("fixed.wav")));
    EXPECT_EQ(queue.nextClipURL(), temp.filePath(QStringLiteral("fixed.wav")));

    TestAudioClipQueue folderOnly({std::nullopt, clips, std::nullopt}, log.sink());
    for (int i = 0; i < 3; ++i)
        folderOnly.nextClipURL();
    EXPECT_EQ(folderOnly.nextClipURL(), std::nullopt);
    EXPECT_EQ(log.lines->last(), QStringLiteral("test audio: folder queue is empty; delivering silence"));
    TestAudioClipQueue nothing({std::nullopt, std::nullopt, control}, log.sink());
    EXPECT_EQ(nothing.nextClipURL(), std::nullopt);
    EXPECT_EQ(log.lines->last(), QStringLiteral("test audio: no clip queued; delivering silence"));
}

// Collects what the tap receives.
struct Tap {
    std::shared_ptr<std::mutex> lock = std::make_shared<std::mutex>();
    std::shared_ptr<std::vector<std::vector<float>>> buffers = std::make_shared<std::vector<std::vector<float>>>();
    AudioCaptureEngine::TapBlock block() const
    {
        return [lock = lock, buffers = buffers](const AudioPCMBuffer& b) {
            std::lock_guard guard(*lock);
            buffers->emplace_back(b.floatData(), b.floatData() + b.frameLength());
        };
    }
    std::vector<uint32_t> sizes() const
    {
        std::lock_guard guard(*lock);
        std::vector<uint32_t> result;
        for (const auto& b : *buffers)
            result.push_back(uint32_t(b.size()));
        return result;
    }
    std::vector<float> samples() const
    {
        std::lock_guard guard(*lock);
        std::vector<float> all;
        for (const auto& b : *buffers)
            all.insert(all.end(), b.begin(), b.end());
        return all;
    }
};

TestAudioClip::Decoded ramp(std::size_t frames, Clock::Duration length)
{
    TestAudioClip::Decoded d;
    for (std::size_t i = 0; i < frames; ++i)
        d.samples.push_back(float(i + 1) / float(frames));
    d.sourceLength = length;
    return d;
}

TEST(TestAudioFileEngine, DeliversTheClipAtRealTimeThenSilence)
{
    VirtualClock clock;
    LogLines log;
    std::vector<std::optional<QString>> clips = {QStringLiteral("/clips/half.wav"), QStringLiteral("/clips/bad.wav")};
    TestAudioFileEngine engine(
        log.sink(), clock, false,
        [&clips]() -> std::optional<QString> {
            auto c = clips.front();
            clips.erase(clips.begin());
            return c;
        },
        [](const QString& path, double rate) -> TestAudioClip::Decoded {
            EXPECT_EQ(rate, 48000);
            if (path.endsWith(QLatin1String("bad.wav")))
                throw AppError(QStringLiteral("test"), QStringLiteral("1"), QStringLiteral("d"),
                               QStringLiteral("Cannot prepare test audio conversion"));
            return ramp(24000, 500ms);
        });
    EXPECT_EQ(engine.inputFormat(), AudioFormat::float32(48000, 1));
    Tap tap;
    engine.installTap(tap.block(), std::nullopt);
    EXPECT_EQ(log.lines->last(), QStringLiteral("test audio: half.wav 0.5s"));
    engine.deliverDueAudio();
    EXPECT_TRUE(tap.sizes().empty()) << "nothing before start";

    engine.start();
    clock.advance(31250us);
    engine.deliverDueAudio();
    clock.advance(375ms); // a late timer: the backlog comes in buffers of at most 100 ms
    engine.deliverDueAudio();
    clock.advance(593750us);
    engine.deliverDueAudio();
    EXPECT_EQ(tap.sizes(), (std::vector<uint32_t>{1500, 4800, 4800, 4800, 3600, 4800, 4800, 4800, 4800, 4800, 4500}));
    const std::vector<float> audio = tap.samples();
    ASSERT_EQ(audio.size(), 48000u) << "one second of capture is one second of audio";
    EXPECT_FLOAT_EQ(audio[0], 1.0f / 24000);
    EXPECT_FLOAT_EQ(audio[23999], 1.0f);
    EXPECT_TRUE(std::all_of(audio.begin() + 24000, audio.end(), [](float s) { return s == 0.0f; }));

    engine.stop();
    clock.advance(1s);
    engine.deliverDueAudio();
    EXPECT_EQ(tap.samples().size(), 48000u) << "nothing after stop";

    // A warm restart takes the next clip from its first sample; a clip that
    // cannot be read becomes silence.
    Tap second;
    engine.installTap(second.block(), std::nullopt);
    EXPECT_EQ(
        log.lines->last(),
        QStringLiteral("test audio: cannot read bad.wav (Cannot prepare test audio conversion); delivering silence"));
    engine.start();
    clock.advance(62500us);
    engine.deliverDueAudio();
    EXPECT_EQ(second.samples(), std::vector<float>(3000, 0.0f));
    engine.rebuild();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.deviceID(), 0u);
}

// The deliveries run on the engine's queue; each step waits (boundedly) for
// the queue to have armed the next one or to have delivered, never for time.
TEST(TestAudioFileEngine, PacedByItsOwnTimer)
{
    VirtualClock clock;
    TestAudioFileEngine engine([](const QString&) {}, clock, true, [] { return std::optional<QString>(); }, nullptr);
    Tap tap;
    engine.installTap(tap.block(), std::nullopt);
    engine.start();
    const auto armed = [&] { return clock.pendingTimers() == 1; };
    for (std::size_t tick = 1; tick <= 10; ++tick) {
        ASSERT_TRUE(pumpUntil(armed, 20s)) << "tick " << tick << " was not armed";
        clock.advance(19ms);
        ASSERT_EQ(clock.pendingTimers(), 1) << "not due before 20 ms";
        clock.advance(1ms);
        ASSERT_TRUE(pumpUntil([&] { return tap.sizes().size() == tick; }, 20s)) << "tick " << tick;
    }
    // One 20 ms buffer per tick, not one burst.
    EXPECT_EQ(tap.sizes(), std::vector<uint32_t>(10, 960));

    ASSERT_TRUE(pumpUntil(armed, 20s));
    engine.stop();
    EXPECT_EQ(clock.pendingTimers(), 0) << "stopping cancels the armed delivery";
    clock.advance(1s);
    EXPECT_EQ(clock.pendingTimers(), 0);
    EXPECT_EQ(tap.samples().size(), 9600u) << "nothing after stop";

    // A new start paces again from the next tick, with one chain only.
    engine.start();
    ASSERT_TRUE(pumpUntil(armed, 20s));
    clock.advance(20ms);
    ASSERT_TRUE(pumpUntil(armed, 20s));
    EXPECT_EQ(clock.pendingTimers(), 1);
}

}
