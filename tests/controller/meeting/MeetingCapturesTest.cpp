// Meeting transcripts on the controller's side: the microphone relay's
// two-second prefix and its hand-over, and the capture calls to the meeting
// side's callbacks.
#include "controller/meeting/MeetingCaptures.h"

#include "core/time/VirtualClock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Frame {
    MeetingCaptureID id;
    qsizetype bytes;
    double rate;
    double start;
};

QByteArray pcm(qsizetype bytes)
{
    return QByteArray(bytes, '\x01');
}

}

TEST(MeetingMicrophoneRelayTest, KeepsTwoSecondsAndDropsLaterFramesThatDoNotFit)
{
    VirtualClock clock;
    clock.advance(10s);
    MeetingMicrophoneRelay relay(24000, clock);
    EXPECT_EQ(relay.prefixLimit(), 96000);
    relay.receive(pcm(90000));
    relay.receive(pcm(7000)); // no room for all of it: dropped
    relay.receive(pcm(4800)); // fits
    EXPECT_EQ(relay.prefixBytes(), 94800);

    std::vector<std::pair<qsizetype, double>> received;
    ASSERT_TRUE(relay.attach([&](const QByteArray& frame, double rate, double start) {
        EXPECT_EQ(rate, 24000);
        received.push_back({frame.size(), start});
    }));
    EXPECT_EQ(relay.prefixBytes(), 0);
    ASSERT_EQ(received.size(), 2u);
    EXPECT_EQ(received[0].first, 90000);
    // 4,800 bytes at 24,000 Hz began 0.1 s before they arrived.
    EXPECT_DOUBLE_EQ(received[1].second, 9.9);

    relay.receive(pcm(4800));
    EXPECT_EQ(received.size(), 3u) << "forwarded once attached";
    relay.stop();
    relay.receive(pcm(4800));
    EXPECT_EQ(received.size(), 3u);
    EXPECT_FALSE(relay.attach([](const QByteArray&, double, double) {}));
}

TEST(MeetingCapturesTest, ThePrefixReachesTheMeetingFirstWithItsCaptureID)
{
    VirtualClock clock;
    MeetingCaptures captures;
    std::vector<Frame> frames;
    std::vector<std::tuple<MeetingCaptureID, bool, bool>> stops;
    std::vector<MeetingCaptureID> failures;
    bool sealedAtOnce = false;
    captures.callbacks.captureDidStart = [&](MeetingCaptureID) -> DurableSTTSession::MeetingAudioSealed {
        return [&](const std::optional<QString>& file, double rate) { sealedAtOnce = !file && rate == 0; };
    };
    captures.callbacks.microphoneFrame = [&](MeetingCaptureID id, const QByteArray& data, double rate, double start) {
        frames.push_back({id, data.size(), rate, start});
    };
    captures.callbacks.captureDidStop
        = [&](MeetingCaptureID id, bool drain, bool interrupted) { stops.emplace_back(id, drain, interrupted); };
    captures.callbacks.transcriptDidFail = [&](MeetingCaptureID id) { failures.push_back(id); };

    int job = 0;
    captures.prepareRelay(true, 16000, clock);
    auto relay = captures.relay();
    relay->receive(pcm(3200));
    relay->receive(pcm(1600));
    captures.startCapture(&job, 42, nullptr);
    EXPECT_TRUE(sealedAtOnce) << "without a durable recording the sink hears at once";
    relay->receive(pcm(800));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].bytes, 3200);
    EXPECT_EQ(frames[1].bytes, 1600);
    EXPECT_EQ(frames[2].bytes, 800);
    for (const Frame& f : frames)
        EXPECT_EQ(f.id, 42u);

    captures.stopCapture(true, false);
    EXPECT_EQ(stops, (std::vector<std::tuple<MeetingCaptureID, bool, bool>>{{42, true, false}}));
    EXPECT_FALSE(relay->isActive());
    EXPECT_EQ(captures.relay(), nullptr);
    captures.stopCapture(false, false);
    EXPECT_EQ(stops.size(), 1u) << "no active capture: no callback";

    captures.failTranscript(&job);
    captures.failTranscript(&job);
    EXPECT_EQ(failures, std::vector<MeetingCaptureID>{42}) << "reported once";
    int other = 0;
    captures.failTranscript(&other);
    EXPECT_EQ(failures.size(), 1u) << "a job that never was a meeting reports nothing";
}

TEST(MeetingCapturesTest, AStartCallbackThatEndsTheCaptureLeavesTheRelayAlone)
{
    VirtualClock clock;
    MeetingCaptures captures;
    int frames = 0;
    captures.callbacks.microphoneFrame = [&](MeetingCaptureID, const QByteArray&, double, double) { ++frames; };
    captures.callbacks.captureDidStart = [&](MeetingCaptureID) -> DurableSTTSession::MeetingAudioSealed {
        captures.stopCapture(false, true);
        return {};
    };
    int job = 0;
    captures.prepareRelay(true, 16000, clock);
    auto relay = captures.relay();
    relay->receive(pcm(320));
    captures.startCapture(&job, 7, nullptr);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(relay->isActive());
}
