#include "platform/linux/PulseSamplePlayback.h"
#include "support/EventLoopPump.h"
#include "support/ScopedEnvironmentVariable.h"
#include "support/SinkMonitor.h"
#include "support/TestSoundServer.h"

#include <QtEndian>
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace {

// A steady tone far longer than any wait below, so silence after a stop can
// only come from the stop.
SampleClip longTone()
{
    constexpr int seconds = 6;
    SampleClip clip{.sampleRate = SinkMonitor::rate, .channels = 1, .pcm = {}};
    clip.pcm.resize(qsizetype(seconds) * SinkMonitor::rate * 2);
    for (qsizetype i = 0; i < clip.pcm.size() / 2; ++i) {
        const double phase = 2 * std::numbers::pi * 1000 * double(i) / SinkMonitor::rate;
        qToLittleEndian<qint16>(qint16(std::lround(12000 * std::sin(phase))), clip.pcm.data() + 2 * i);
    }
    return clip;
}

constexpr int audible = 3000;
// A fifth of a second of silence: the sound has ended, not paused.
constexpr qsizetype silence = SinkMonitor::rate / 5;
// Well inside the tone's six seconds.
constexpr qsizetype stoppedWithin = 2 * SinkMonitor::rate;

}

TEST(PulseSamplePlaybackTest, PlaysAndStopsWhateverTheUploadAndAnswerHaveReached)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.started());
    ASSERT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));
    PulseSamplePlayback playback;
    playback.upload(u"tone"_s, longTone());

    // Asked at once, while the clip is still on its way: it plays when it
    // arrives, and a stop silences it long before it would end.
    monitor.forget();
    playback.play(u"tone"_s, 1.0f);
    ASSERT_TRUE(pumpUntil([&] { return monitor.loudest() > audible; })) << "loudest " << monitor.loudest();
    playback.stop(u"tone"_s);
    ASSERT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));
    EXPECT_LT(monitor.samplesRead() - monitor.quietRun(), stoppedWithin);

    // Stopped once, it plays again.
    monitor.forget();
    playback.play(u"tone"_s, 1.0f);
    ASSERT_TRUE(pumpUntil([&] { return monitor.loudest() > audible; }));
    playback.stop(u"tone"_s);
    ASSERT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));

    // A play waiting for its upload is dropped by a stop. (Before the case
    // below, whose sound may ring briefly until its answer comes.)
    playback.upload(u"tone"_s, longTone());
    playback.play(u"tone"_s, 1.0f);
    playback.stop(u"tone"_s);
    monitor.forget();
    ASSERT_TRUE(pumpUntil([&] { return monitor.samplesRead() >= stoppedWithin; }));
    EXPECT_LT(monitor.loudest(), audible);

    // A stop asked before the server has said which sound it started: the
    // sound is silenced once the answer comes.
    playback.play(u"tone"_s, 1.0f);
    playback.stop(u"tone"_s);
    monitor.forget();
    ASSERT_TRUE(pumpUntil([&] { return monitor.samplesRead() >= stoppedWithin + silence; }));
    EXPECT_GE(monitor.quietRun(), silence);
}

TEST(PulseSamplePlaybackTest, AMissingServerIsSilenceAndTheNextPlayTriesAgain)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    SinkMonitor monitor;
    ASSERT_TRUE(monitor.started());
    ASSERT_TRUE(pumpUntil([&] { return monitor.quietRun() >= silence; }));
    PulseSamplePlayback playback;
    {
        ScopedEnvironmentVariable absent("PULSE_SERVER", "unix:/nonexistent/vorlentic-no-sound-server");
        playback.upload(u"tone"_s, longTone());
        playback.play(u"tone"_s, 1.0f);
        playback.stop(u"tone"_s);
        playback.play(u"tone"_s, 1.0f);
    }
    monitor.forget();
    playback.play(u"tone"_s, 1.0f);
    EXPECT_TRUE(pumpUntil([&] { return monitor.loudest() > audible; })) << "loudest " << monitor.loudest();
    playback.stop(u"tone"_s);
}
