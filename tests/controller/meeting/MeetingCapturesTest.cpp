// Meeting transcripts on the controller's side: the microphone relay's
// two-second prefix and its hand-over, and the capture calls to the meeting
// side's callbacks.
#include "controller/meeting/MeetingCaptures.h"

#include "core/time/VirtualClock.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Frame {
    QUuid id;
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
    ControllerSeams seams;
    std::vector<Frame> frames;
    std::vector<std::tuple<QUuid, bool, bool>> stops;
    std::vector<QUuid> failures;
    bool sealedAtOnce = false;
    seams.meetingCaptureDidStart = [&](const QUuid&) -> ControllerSeams::MeetingAudioSealed {
        return [&](const std::optional<QString>& file, double rate) { sealedAtOnce = !file && rate == 0; };
    };
    seams.meetingMicrophoneFrame = [&](const QUuid& id, const QByteArray& data, double rate, double start) {
        frames.push_back({id, data.size(), rate, start});
    };
    seams.meetingCaptureDidStop
        = [&](const QUuid& id, bool drain, bool interrupted) { stops.emplace_back(id, drain, interrupted); };
    seams.meetingTranscriptDidFail = [&](const QUuid& id) { failures.push_back(id); };
    const QUuid meeting = QUuid::createUuid();

    int job = 0;
    captures.prepareRelay(true, 16000, clock);
    auto relay = captures.relay();
    relay->receive(pcm(3200));
    relay->receive(pcm(1600));
    captures.startCapture(seams, &job, meeting, nullptr);
    EXPECT_TRUE(sealedAtOnce) << "without a durable recording the sink hears at once";
    relay->receive(pcm(800));
    ASSERT_EQ(frames.size(), 3u);
    EXPECT_EQ(frames[0].bytes, 3200);
    EXPECT_EQ(frames[1].bytes, 1600);
    EXPECT_EQ(frames[2].bytes, 800);
    for (const Frame& f : frames)
        EXPECT_EQ(f.id, meeting);

    captures.stopCapture(seams, true, false);
    EXPECT_EQ(stops, (std::vector<std::tuple<QUuid, bool, bool>>{{meeting, true, false}}));
    EXPECT_FALSE(relay->isActive());
    EXPECT_EQ(captures.relay(), nullptr);
    captures.stopCapture(seams, false, false);
    EXPECT_EQ(stops.size(), 1u) << "no active capture: no callback";

    captures.failTranscript(seams, &job);
    captures.failTranscript(seams, &job);
    EXPECT_EQ(failures, std::vector<QUuid>{meeting}) << "reported once";
    int other = 0;
    captures.failTranscript(seams, &other);
    EXPECT_EQ(failures.size(), 1u) << "a job that never was a meeting reports nothing";
}

TEST(MeetingCapturesTest, AStartCallbackThatEndsTheCaptureLeavesTheRelayAlone)
{
    VirtualClock clock;
    MeetingCaptures captures;
    ControllerSeams seams;
    int frames = 0;
    seams.meetingMicrophoneFrame = [&](const QUuid&, const QByteArray&, double, double) { ++frames; };
    seams.meetingCaptureDidStart = [&](const QUuid&) -> ControllerSeams::MeetingAudioSealed {
        captures.stopCapture(seams, false, true);
        return {};
    };
    int job = 0;
    captures.prepareRelay(true, 16000, clock);
    auto relay = captures.relay();
    relay->receive(pcm(320));
    captures.startCapture(seams, &job, QUuid::createUuid(), nullptr);
    EXPECT_EQ(frames, 0);
    EXPECT_FALSE(relay->isActive());
}
