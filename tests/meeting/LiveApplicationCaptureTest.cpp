// Captures one application's sound on the private PulseAudio server that
// scripts/test starts: two player processes play different tones into the
// same output at once, and the capture of the first must hear its tone and
// nothing of the other's.
#include "meeting/capture/MeetingSystemAudioCapture.h"

#include "audio/ToneAnalysis.h"
#include "core/time/LiveClock.h"
#include "meeting/ProcWorkspace.h"
#include "platform/linux/ProcProcessInfo.h"
#include "support/EventLoopPump.h"
#include "support/SoundSinkTurn.h"
#include "support/TestSoundServer.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <mutex>

namespace {

constexpr double toneRate = 48000;

// A player of its own: pacat playing a raw mono float tone from a file.
class TonePlayer {
public:
    TonePlayer(const QTemporaryDir& dir, double frequency, const QString& name)
    {
        const std::vector<float> tone = ToneAnalysis::sine(size_t(toneRate * 30), toneRate, frequency, 0.5);
        const QString path = dir.filePath(name + QStringLiteral(".raw"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write(reinterpret_cast<const char*>(tone.data()), qint64(tone.size() * sizeof(float)));
        file.close();
        m_process.setStandardInputFile(path);
        m_process.start(QStringLiteral("pacat"),
                        {QStringLiteral("--playback"), QStringLiteral("--raw"), QStringLiteral("--format=float32le"),
                         QStringLiteral("--rate=48000"), QStringLiteral("--channels=1"),
                         QStringLiteral("--client-name=") + name});
    }
    ~TonePlayer()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    bool started() { return m_process.waitForStarted(5000); }
    qint32 pid() const { return qint32(m_process.processId()); }
    void kill() { m_process.kill(); }

private:
    QProcess m_process;
};

bool playsOnServer(qint32 pid)
{
    auto tap = ApplicationAudioTap::makeLive();
    for (const auto& stream : tap->playbackStreams()) {
        if (stream.processID == pid && !stream.corked)
            return true;
    }
    return false;
}

TEST(LiveApplicationCapture, RecordsTheChosenApplicationsStreamAndNothingElse)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    // Its tones fill the shared sink for a while.
    SoundSinkTurn turn;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TonePlayer meeting(dir, 440, QStringLiteral("meeting-tone"));
    TonePlayer other(dir, 1000, QStringLiteral("other-tone"));
    ASSERT_TRUE(meeting.started());
    ASSERT_TRUE(other.started());
    ASSERT_TRUE(pumpUntil([&] { return playsOnServer(meeting.pid()) && playsOnServer(other.pid()); }))
        << "the players' streams did not appear on the test server";

    ProcWorkspace workspace;
    MeetingSystemAudioCapture capture(workspace, LiveClock::shared(), &ApplicationAudioTap::makeLive);
    const auto selection = MeetingCaptureSelection::make(workspace.runningApplication(meeting.pid()),
                                                         qint32(QCoreApplication::applicationPid()));
    std::mutex lock;
    std::vector<MeetingCaptureFrame> frames;
    std::vector<MeetingCaptureError> failures;
    capture.start(
        selection,
        [&](const MeetingCaptureFrame& frame) {
            std::lock_guard guard(lock);
            frames.push_back(frame);
        },
        [&](const MeetingCaptureError& error) { failures.push_back(error); });

    const auto capturedSamples = [&] {
        std::lock_guard guard(lock);
        qsizetype count = 0;
        for (const auto& frame : frames)
            count += frame.sampleCount();
        return count;
    };
    ASSERT_TRUE(pumpUntil([&] { return capturedSamples() >= qsizetype(toneRate) || !failures.empty(); }));
    ASSERT_TRUE(failures.empty()) << failures.front().logText().toStdString();

    QByteArray pcm;
    {
        std::lock_guard guard(lock);
        ASSERT_FALSE(frames.empty());
        EXPECT_EQ(frames.front().sampleRate, toneRate);
        // Stamps follow the samples: each frame starts where the one before ended.
        for (std::size_t i = 1; i < frames.size(); ++i) {
            const double expected = double(frames[i - 1].sampleCount()) / toneRate * 1e9;
            EXPECT_NEAR(double(frames[i].firstFrameHostTimeNanos - frames[i - 1].firstFrameHostTimeNanos), expected,
                        1e6);
        }
        for (const auto& frame : frames)
            pcm += frame.pcm16;
    }
    // Skip the stream's first moments, where the tone may begin mid-block.
    const auto samples = ToneAnalysis::samplesOf(pcm.mid(int(toneRate / 10) * 2));
    EXPECT_NEAR(ToneAnalysis::frequency(samples, toneRate), 440, 15) << "another stream's tone is mixed in";
    EXPECT_GT(ToneAnalysis::peak(samples), 12000);

    // The chosen application quits: the session ends with sourceChanged.
    meeting.kill();
    ASSERT_TRUE(pumpUntil([&] { return !failures.empty(); }));
    EXPECT_EQ(failures, std::vector<MeetingCaptureError>{MeetingCaptureError::Kind::sourceChanged});
    EXPECT_FALSE(capture.isRunning());
    EXPECT_EQ(capture.stop(), std::nullopt);
}

TEST(LiveApplicationCapture, AProcessThatPlaysNothingCannotBeCaptured)
{
    SKIP_WITHOUT_TEST_SOUND_SERVER();
    ProcWorkspace workspace;
    QProcess idle;
    idle.start(QStringLiteral("sleep"), {QStringLiteral("30")});
    ASSERT_TRUE(idle.waitForStarted(5000));
    MeetingSystemAudioCapture capture(workspace, LiveClock::shared(), &ApplicationAudioTap::makeLive);
    const auto selection = MeetingCaptureSelection::make(workspace.runningApplication(qint32(idle.processId())),
                                                         qint32(QCoreApplication::applicationPid()));
    try {
        capture.start(
            selection, [](const MeetingCaptureFrame&) {}, [](const MeetingCaptureError&) {});
        ADD_FAILURE() << "started on a process without a playback stream";
    } catch (const MeetingCaptureError& error) {
        EXPECT_EQ(error, MeetingCaptureError(MeetingCaptureError::Kind::sourceUnavailable));
    }
    idle.kill();
    idle.waitForFinished(5000);
}

}
