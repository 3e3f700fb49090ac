#include "audio/AudioPCMBuffer.h"
#include "audio/TestAudioClipQueue.h"
#include "audio/TestAudioFileEngine.h"
#include "audio/TestAudioFiles.h"
#include "audio/TestAudioHookEngine.h"

#include "core/error/AppError.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <mutex>

namespace {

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
    EXPECT_EQ(TestAudioHook::makeEngine({}, [](const QString&) {}, nullptr), nullptr);

    const auto config = TestAudioHook::configuration({{TestAudioHook::fileVariable, QStringLiteral(" /a/b/../c.wav ")},
                                                      {TestAudioHook::controlVariable, QStringLiteral("~/next")}});
    ASSERT_TRUE(config.has_value());
    EXPECT_EQ(config->file, QStringLiteral("/a/c.wav"));
    EXPECT_EQ(config->control, QDir::cleanPath(QDir::homePath() + QStringLiteral("/next")));
    EXPECT_FALSE(config->directory.has_value());

    LogLines log;
    const auto engine = TestAudioHook::makeEngine({{TestAudioHook::controlVariable, QStringLiteral("/tmp/next")}},
                                                  log.sink(), nullptr);
    EXPECT_NE(engine, nullptr);
    EXPECT_EQ(*log.lines, QStringList{QStringLiteral("test audio: hook active (next-file); the microphone is not used")});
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

TestAudioClip::Decoded ramp(std::size_t frames, double seconds)
{
    TestAudioClip::Decoded d;
    for (std::size_t i = 0; i < frames; ++i)
        d.samples.push_back(float(i + 1) / float(frames));
    d.sourceSeconds = seconds;
    return d;
}

TEST(TestAudioFileEngine, DeliversTheClipAtRealTimeThenSilence)
{
    auto now = std::make_shared<double>(64.0); // steps below are exact in binary
    LogLines log;
    std::vector<std::optional<QString>> clips = {QStringLiteral("/clips/half.wav"), QStringLiteral("/clips/bad.wav")};
    TestAudioFileEngine engine(
        log.sink(), [now] { return *now; }, false,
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
            return ramp(24000, 0.5);
        });
    EXPECT_EQ(engine.inputFormat(), AudioFormat::float32(48000, 1));
    Tap tap;
    engine.installTap(tap.block(), std::nullopt);
    EXPECT_EQ(log.lines->last(), QStringLiteral("test audio: half.wav 0.5s"));
    engine.deliverDueAudio();
    EXPECT_TRUE(tap.sizes().empty()) << "nothing before start";

    engine.start();
    *now += 0.03125;
    engine.deliverDueAudio();
    *now += 0.375; // a late timer: the backlog comes in buffers of at most 100 ms
    engine.deliverDueAudio();
    *now += 0.59375;
    engine.deliverDueAudio();
    EXPECT_EQ(tap.sizes(), (std::vector<uint32_t>{1500, 4800, 4800, 4800, 3600, 4800, 4800, 4800, 4800, 4800, 4500}));
    const std::vector<float> audio = tap.samples();
    ASSERT_EQ(audio.size(), 48000u) << "one second of capture is one second of audio";
    EXPECT_FLOAT_EQ(audio[0], 1.0f / 24000);
    EXPECT_FLOAT_EQ(audio[23999], 1.0f);
    EXPECT_TRUE(std::all_of(audio.begin() + 24000, audio.end(), [](float s) { return s == 0.0f; }));

    engine.stop();
    *now += 1;
    engine.deliverDueAudio();
    EXPECT_EQ(tap.samples().size(), 48000u) << "nothing after stop";

    // A warm restart takes the next clip from its first sample; a clip that
    // cannot be read becomes silence.
    Tap second;
    engine.installTap(second.block(), std::nullopt);
    EXPECT_EQ(log.lines->last(),
              QStringLiteral("test audio: cannot read bad.wav (Cannot prepare test audio conversion); delivering silence"));
    engine.start();
    *now += 0.0625;
    engine.deliverDueAudio();
    EXPECT_EQ(second.samples(), std::vector<float>(3000, 0.0f));
    engine.rebuild();
    EXPECT_FALSE(engine.isRunning());
    EXPECT_EQ(engine.deviceID(), 0u);
}

TEST(TestAudioFileEngine, PacedByItsOwnTimer)
{
    TestAudioFileEngine engine([](const QString&) {}, nullptr, true, [] { return std::optional<QString>(); }, nullptr);
    Tap tap;
    engine.installTap(tap.block(), std::nullopt);
    engine.start();
    QThread::msleep(200);
    engine.stop();
    const std::size_t delivered = tap.samples().size();
    const std::size_t buffers = tap.sizes().size();
    // About 200 ms of frames, arriving in many small buffers, not one burst.
    EXPECT_GE(delivered, 48000u * 120 / 1000);
    EXPECT_LE(delivered, 48000u * 260 / 1000);
    EXPECT_GE(buffers, 4u);
    QThread::msleep(60);
    EXPECT_EQ(tap.samples().size(), delivered) << "nothing after stop";
}

}
