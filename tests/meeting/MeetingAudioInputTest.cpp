#include "meeting/input/MeetingAudioInput.h"

#include "meeting/RecordingTrackStream.h"
#include "support/EventLoopPump.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

QByteArray silence(qsizetype samples)
{
    return QByteArray(samples * 2, '\0');
}

QByteArray ramp(qsizetype samples)
{
    QByteArray pcm(samples * 2, Qt::Uninitialized);
    auto* data = reinterpret_cast<int16_t*>(pcm.data());
    for (qsizetype i = 0; i < samples; ++i)
        data[i] = int16_t(i % 1000);
    return pcm;
}

struct Fixture {
    std::shared_ptr<RecordingTrackStream> stream = std::make_shared<RecordingTrackStream>();
    int problems = 0;
    MeetingAudioInput input{stream, [this] { ++problems; }};

    // Waits for the input's queue, then for anything it posted to the main thread.
    void settle()
    {
        (void)input.origin();
        ASSERT_TRUE(drainMainQueue());
    }
};

TEST(MeetingAudioInput, PassesA16kHzTrackThroughUnchanged)
{
    Fixture f;
    const QByteArray first = ramp(1600);
    const QByteArray second = ramp(800);
    f.input.append(QByteArray(), 16000, 41.0); // empty: ignored, sets no origin
    f.input.append(first, 16000, 42.0);
    f.input.append(second, 16000, 42.1);
    f.input.finish();
    f.settle();

    EXPECT_EQ(f.input.origin(), 42.0);
    EXPECT_EQ(f.stream->audio(), first + second);
    EXPECT_EQ(f.stream->calls(), (QStringList{u"append 3200"_s, u"append 1600"_s, u"finish"_s}));
    EXPECT_EQ(f.problems, 0);
}

TEST(MeetingAudioInput, Converts48kHzTo16kHzAndAppendsTheTailBeforeFinishing)
{
    Fixture f;
    const int chunks = 10;
    for (int i = 0; i < chunks; ++i)
        f.input.append(ramp(4800), 48000, 5.0 + i * 0.1);
    (void)f.input.origin();
    const qsizetype beforeFinish = f.stream->audio().size() / 2;
    // Each chunk gives about 1,600 samples; the filter holds a few back.
    EXPECT_GT(beforeFinish, chunks * 1600 - 200);
    EXPECT_LE(beforeFinish, chunks * 1600);

    f.input.finish();
    f.settle();
    const QStringList calls = f.stream->calls();
    ASSERT_FALSE(calls.isEmpty());
    EXPECT_EQ(calls.last(), u"finish"_s);
    EXPECT_GE(calls.size(), chunks + 1);
    const qsizetype total = f.stream->audio().size() / 2;
    EXPECT_GT(total, beforeFinish) << "the converter's tail is appended at finish";
    EXPECT_NEAR(double(total), chunks * 1600.0, 64);
    EXPECT_EQ(f.input.origin(), 5.0);
    EXPECT_EQ(f.problems, 0);
}

struct Chunk {
    qsizetype bytes;
    double rate;
    double time;
};

struct FailureCase {
    const char* name;
    std::vector<Chunk> chunks;
    // How many leading chunks are accepted; the next one fails the track.
    int accepted;
};

TEST(MeetingAudioInput, EndsTheTrackOnAudioTheRelayCannotTake)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const std::vector<FailureCase> cases{
        {"rate change", {{9600, 48000, 0.0}, {9600, 48000, 0.1}, {8820, 44100, 0.2}}, 2},
        {"0.3 s late", {{3200, 16000, 0.0}, {3200, 16000, 0.1}, {3200, 16000, 0.2}, {3200, 16000, 0.6}}, 3},
        {"0.3 s early", {{3200, 16000, 1.0}, {3200, 16000, 0.8}}, 1},
        {"0.2 s late is fine", {{3200, 16000, 0.0}, {3200, 16000, 0.1}, {3200, 16000, 0.2}, {3200, 16000, 0.5}}, 4},
        {"odd byte count", {{3200, 16000, 0.0}, {3201, 16000, 0.1}}, 1},
        {"rate below 8 kHz", {{1600, 7999, 0.0}}, 0},
        {"rate above 192 kHz", {{1600, 192001, 0.0}}, 0},
        {"lowest and highest rates", {{1600, 8000, 0.0}}, 1},
        {"NaN time", {{3200, 16000, nan}}, 0},
        {"infinite time", {{3200, 16000, 0.0}, {3200, 16000, inf}}, 1},
        {"NaN rate", {{3200, nan, 0.0}}, 0},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        for (const Chunk& chunk : c.chunks)
            f.input.append(silence(chunk.bytes / 2) + QByteArray(chunk.bytes % 2, '\0'), chunk.rate, chunk.time);
        f.settle();
        const bool fails = c.accepted < int(c.chunks.size());
        EXPECT_EQ(f.problems, fails ? 1 : 0);
        const QStringList calls = f.stream->calls();
        if (fails) {
            ASSERT_FALSE(calls.isEmpty());
            EXPECT_EQ(calls.last(), u"interrupt"_s);
            // Nothing after the failure reaches the stream, finish included.
            f.input.append(silence(1600), 16000, 100.0);
            f.input.finish();
            f.settle();
            EXPECT_EQ(f.stream->calls(), calls);
            EXPECT_EQ(f.problems, 1);
        } else {
            EXPECT_FALSE(calls.contains(u"interrupt"_s));
        }
        if (c.accepted == 0)
            EXPECT_FALSE(f.input.origin().has_value());
        else
            EXPECT_EQ(f.input.origin(), c.chunks.front().time);
    }
}

TEST(MeetingAudioInput, FinishingATrackThatNeverHadAudioIsAProblem)
{
    Fixture f;
    f.input.finish();
    f.settle();
    EXPECT_EQ(f.problems, 1);
    EXPECT_EQ(f.stream->calls(), QStringList{u"interrupt"_s});
}

TEST(MeetingAudioInput, CancelAndInterruptEndTheTrackQuietly)
{
    for (const bool cancel : {true, false}) {
        SCOPED_TRACE(cancel ? "cancel" : "interrupt");
        Fixture f;
        f.input.append(silence(1600), 16000, 0.0);
        if (cancel)
            f.input.cancel();
        else
            f.input.interrupt();
        f.input.append(silence(1600), 16000, 0.1);
        f.input.finish();
        f.input.cancel();
        f.settle();
        EXPECT_EQ(f.stream->calls(), (QStringList{u"append 3200"_s, cancel ? u"cancel"_s : u"interrupt"_s}));
        EXPECT_EQ(f.problems, 0);
    }
}

}
