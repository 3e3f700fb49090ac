#include "meeting/capture/MeetingSystemAudioCapture.h"
#include "meeting/capture/MeetingTapFrames.h"

#include "core/time/VirtualClock.h"
#include "meeting/ScriptedAudioTap.h"
#include "platform/fake/FakeWorkspace.h"
#include "support/EventLoopPump.h"

#include <QCoreApplication>
#include <QtEndian>
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <condition_variable>
#include <limits>

using namespace std::chrono_literals;
using Kind = MeetingCaptureError::Kind;
using namespace Qt::StringLiterals;

namespace {

constexpr qint32 meetingPID = 4242;

RunningApplication meetingApp(qint32 pid = meetingPID,
                              QDateTime launched = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC))
{
    return {.processIdentifier = pid,
            .bundleIdentifier = QStringLiteral("us.zoom.xos"),
            .localizedName = QStringLiteral("zoom"),
            .bundlePath = QStringLiteral("/opt/zoom"),
            .launchDate = launched};
}

ApplicationAudioTap::PlaybackStream playing(uint32_t index, qint32 pid, bool corked = false)
{
    return {.index = index,
            .processID = pid,
            .parentProcessID = 1,
            .executable = {},
            .sampleRate = 48000,
            .channels = 2,
            .corked = corked};
}

struct Harness {
    FakeWorkspace workspace;
    VirtualClock clock;
    std::shared_ptr<ScriptedAudioTapScript> script = std::make_shared<ScriptedAudioTapScript>();
    MeetingSystemAudioCapture capture{workspace, clock, [this] { return std::make_unique<ScriptedAudioTap>(script); }};
    std::mutex framesLock;
    std::vector<MeetingCaptureFrame> frames;
    std::vector<MeetingCaptureError> failures;

    Harness()
    {
        workspace.running = {meetingApp()};
        script->streams = {playing(7, meetingPID)};
    }

    MeetingCaptureSelection selection() { return MeetingCaptureSelection::make(meetingApp(), 1); }

    void start()
    {
        capture.start(
            selection(),
            [this](const MeetingCaptureFrame& frame) {
                std::lock_guard lock(framesLock);
                frames.push_back(frame);
            },
            [this](const MeetingCaptureError& error) { failures.push_back(error); });
    }

    std::optional<MeetingCaptureError> startError()
    {
        try {
            start();
        } catch (const MeetingCaptureError& error) {
            return error;
        }
        return std::nullopt;
    }

    // One block of float samples as the server's thread hands it over.
    void deliver(std::vector<float> samples, std::optional<uint64_t> stamp = 1'000'000'000ull)
    {
        ASSERT_TRUE(script->reader);
        script->reader(
            {ApplicationAudioTap::Buffer{.data = samples.data(), .bytes = samples.size() * 4, .channels = 1}}, stamp);
    }

    std::size_t frameCount()
    {
        std::lock_guard lock(framesLock);
        return frames.size();
    }
};

std::vector<int16_t> samplesOf(const QByteArray& pcm)
{
    std::vector<int16_t> out(std::size_t(pcm.size() / 2));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = qFromLittleEndian<int16_t>(pcm.constData() + 2 * i);
    return out;
}

TEST(MeetingTapFrames, ConvertsFloatSamplesToTheFull16BitRange)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const std::vector<float> in{1.0f, -1.0f, 0.5f, -0.5f, 2.0f, -3.0f, nan, inf, -inf, 0.0f, 1e-6f};
    const std::vector<int16_t> expected{32767, -32768, 16384, -16384, 32767, -32768, 0, 0, 0, 0, 0};
    EXPECT_EQ(samplesOf(MeetingTapFrames::convert(in.data(), in.size())), expected);
}

TEST(MeetingSystemAudioCapture, TellsChromeHelpersFromOtherProcesses)
{
    const QString chrome = QStringLiteral("/opt/google/chrome");
    struct Case {
        const char* name;
        qint32 parent;
        QString executable;
        bool owns;
    };
    const std::vector<Case> cases{
        {"a child in the folder", 100, chrome + u"/chrome"_s, true},
        {"a child in a subfolder", 100, chrome + u"/helpers/audio"_s, true},
        {"another instance's child", 200, chrome + u"/chrome"_s, false},
        {"a sibling folder with the same beginning", 100, u"/opt/google/chrome-copy/chrome"_s, false},
        {"an unreadable executable", 100, QString(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeetingSystemAudioCapture::ownsChromeHelper(c.parent, c.executable, 100, chrome), c.owns);
    }
    EXPECT_TRUE(MeetingSystemAudioCapture::ownsChromeHelper(100, chrome + u"/chrome"_s, 100, chrome + u"/"_s));
    EXPECT_FALSE(MeetingSystemAudioCapture::ownsChromeHelper(100, u"/chrome"_s, 100, QString()));
}

TEST(MeetingSystemAudioCapture, ChoosesThePlayingStreamOfTheChosenProcessOrItsChromeHelper)
{
    MeetingCaptureSelection zoom{.processIdentifier = 100,
                                 .bundleIdentifier = u"us.zoom.xos"_s,
                                 .launchDate = QDateTime::fromSecsSinceEpoch(1, Qt::UTC),
                                 .chromeBundlePath = {}};
    MeetingCaptureSelection chrome = zoom;
    chrome.bundleIdentifier = MeetingCaptureSelection::chromeIdentifier;
    chrome.chromeBundlePath = QStringLiteral("/opt/google/chrome");
    auto helper = [](uint32_t index, qint32 pid, qint32 parent, bool corked = false) {
        ApplicationAudioTap::PlaybackStream stream = playing(index, pid, corked);
        stream.parentProcessID = parent;
        stream.executable = QStringLiteral("/opt/google/chrome/chrome");
        return stream;
    };
    struct Case {
        const char* name;
        MeetingCaptureSelection selection;
        std::vector<ApplicationAudioTap::PlaybackStream> streams;
        std::optional<uint32_t> chosen;
    };
    const std::vector<Case> cases{
        {"none", zoom, {}, std::nullopt},
        {"another process only", zoom, {playing(3, 555)}, std::nullopt},
        {"its own stream among others", zoom, {playing(3, 555), playing(4, 100), playing(5, 556)}, 4},
        {"the newest playing one", zoom, {playing(4, 100), playing(9, 100), playing(6, 100)}, 9},
        {"a playing stream before a paused newer one", zoom, {playing(4, 100), playing(9, 100, true)}, 4},
        {"a helper's stream counts only for Chrome", zoom, {helper(8, 300, 100)}, std::nullopt},
        {"Chrome without a stream of its own uses its helper's", chrome, {helper(8, 300, 100)}, 8},
        {"another Chrome's helper does not count", chrome, {helper(8, 300, 200)}, std::nullopt},
        {"this process never counts as a helper", chrome, {helper(8, 77, 100)}, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MeetingSystemAudioCapture::chooseStream(c.streams, c.selection, 77), c.chosen);
    }
}

TEST(MeetingSystemAudioCapture, SelectionRefusesApplicationsItCannotTellApart)
{
    RunningApplication noDate = meetingApp();
    noDate.launchDate.reset();
    RunningApplication noIdentity = meetingApp();
    noIdentity.bundleIdentifier = QString();
    const std::vector<std::pair<const char*, std::optional<RunningApplication>>> refused{
        {"ended", std::nullopt},    {"this process", meetingApp(1)}, {"id 0", meetingApp(0)},
        {"no launch date", noDate}, {"empty identity", noIdentity},
    };
    for (const auto& [name, app] : refused) {
        SCOPED_TRACE(name);
        EXPECT_THROW(MeetingCaptureSelection::make(app, 1), MeetingCaptureError);
    }

    const auto selection = MeetingCaptureSelection::make(meetingApp(), 1);
    EXPECT_FALSE(selection.chromeBundlePath.has_value());
    EXPECT_TRUE(selection.matches(meetingApp()));
    EXPECT_FALSE(selection.matches(std::nullopt));
    EXPECT_FALSE(selection.matches(meetingApp(meetingPID, QDateTime::fromSecsSinceEpoch(2000, Qt::UTC))))
        << "relaunched under the same id";
    RunningApplication chrome = meetingApp();
    chrome.bundleIdentifier = MeetingCaptureSelection::chromeIdentifier;
    EXPECT_EQ(MeetingCaptureSelection::make(chrome, 1).chromeBundlePath, QStringLiteral("/opt/zoom"));
}

TEST(MeetingSystemAudioCapture, RefusedStartsLeaveNothingOpen)
{
    struct Case {
        const char* name;
        std::function<void(Harness&)> arrange;
        MeetingCaptureError expected;
    };
    const std::vector<Case> cases{
        {"not running", [](Harness& h) { h.workspace.running.clear(); }, Kind::sourceUnavailable},
        {"relaunched",
         [](Harness& h) { h.workspace.running = {meetingApp(meetingPID, QDateTime::fromSecsSinceEpoch(5, Qt::UTC))}; },
         Kind::sourceUnavailable},
        {"plays nothing", [](Harness& h) { h.script->streams.clear(); }, Kind::sourceUnavailable},
        {"server refuses the list", [](Harness& h) { h.script->failAt = u"list"_s; },
         MeetingCaptureError::soundServer(u"list playback streams"_s, u"refused by the script"_s)},
        {"monitor refused", [](Harness& h) { h.script->failAt = u"open"_s; },
         MeetingCaptureError::soundServer(u"open monitor stream"_s, u"refused by the script"_s)},
        {"format unreadable", [](Harness& h) { h.script->failAt = u"format"_s; },
         MeetingCaptureError::soundServer(u"read stream format"_s, u"refused by the script"_s)},
        {"stereo", [](Harness& h) { h.script->format.channels = 2; }, Kind::unsupportedFormat},
        {"integer samples", [](Harness& h) { h.script->format.isFloat = false; }, Kind::unsupportedFormat},
        {"rate too high", [](Harness& h) { h.script->format.sampleRate = 192001; }, Kind::unsupportedFormat},
        {"start refused", [](Harness& h) { h.script->failAt = u"start"_s; },
         MeetingCaptureError::soundServer(u"start monitor stream"_s, u"refused by the script"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        c.arrange(h);
        EXPECT_EQ(h.startError(), c.expected);
        EXPECT_FALSE(h.capture.isRunning());
        EXPECT_EQ(h.workspace.watchCount(), 0u);
        const QStringList calls = h.script->calls;
        if (calls.contains(u"open 7"_s)) {
            EXPECT_EQ(calls.last(), u"close"_s) << calls.join(u", "_s).toStdString();
            EXPECT_EQ(calls.contains(u"read"_s), calls.contains(u"unread"_s));
        }
        // Nothing runs later either: no deadline, no report.
        h.clock.advance(10s);
        EXPECT_TRUE(drainMainQueue());
        EXPECT_TRUE(h.failures.empty());
    }
}

TEST(MeetingSystemAudioCapture, DeliversConvertedFramesAndStopsCleanly)
{
    Harness h;
    h.start();
    EXPECT_EQ(h.script->calls, (QStringList{u"list"_s, u"open 7"_s, u"format"_s, u"watch"_s, u"read"_s, u"start"_s}));
    EXPECT_EQ(h.startError(), MeetingCaptureError(Kind::alreadyRecording));
    EXPECT_TRUE(h.capture.isRunning()) << "a refused second start leaves the session running";
    EXPECT_EQ(h.script->openedName, u"Talvenora Quive Meeting Input"_s);

    h.deliver({0.5f, -1.0f}, 123'456'789ull);
    h.deliver({}); // empty: ignored
    h.deliver(std::vector<float>(MeetingTapFrames::maximumBufferBytes / 4, 0.25f));
    ASSERT_TRUE(pumpUntil([&] { return h.frameCount() == 2; }));
    EXPECT_EQ(samplesOf(h.frames[0].pcm16), (std::vector<int16_t>{16384, -32768}));
    EXPECT_EQ(h.frames[0].sampleRate, 48000);
    EXPECT_EQ(h.frames[0].firstFrameHostTimeNanos, 123'456'789ull);
    EXPECT_EQ(h.frames[1].sampleCount(), 65536);

    h.clock.advance(20s);
    EXPECT_EQ(h.capture.stop(), std::nullopt);
    EXPECT_EQ(h.capture.stop(), std::nullopt);
    EXPECT_EQ(h.script->calls.mid(6),
              (QStringList{u"format"_s, u"stop"_s, u"format"_s, u"unread"_s, u"unwatch"_s, u"close"_s}));
    EXPECT_TRUE(drainMainQueue());
    EXPECT_TRUE(h.failures.empty());
    EXPECT_EQ(h.workspace.watchCount(), 0u);

    // The same object starts again.
    h.start();
    EXPECT_TRUE(h.capture.isRunning());
}

TEST(MeetingSystemAudioCapture, BlocksOfTheWrongShapeEndTheSession)
{
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
        Kind expected;
    };
    const std::vector<Case> cases{
        {"two buffers (planar stereo)",
         [](Harness& h) {
             float samples[2] = {0, 0};
             h.script->reader(
                 {{.data = samples, .bytes = 8, .channels = 1}, {.data = samples, .bytes = 8, .channels = 1}}, 1ull);
         },
         Kind::unsupportedFormat},
        {"one byte over the size limit",
         [](Harness& h) { h.deliver(std::vector<float>(MeetingTapFrames::maximumBufferBytes / 4 + 1)); },
         Kind::unsupportedFormat},
        {"two channels",
         [](Harness& h) {
             float samples[2] = {0, 0};
             h.script->reader({{.data = samples, .bytes = 8, .channels = 2}}, 1ull);
         },
         Kind::unsupportedFormat},
        {"a size that is no whole sample",
         [](Harness& h) {
             float samples[2] = {0, 0};
             h.script->reader({{.data = samples, .bytes = 6, .channels = 1}}, 1ull);
         },
         Kind::unsupportedFormat},
        {"no time", [](Harness& h) { h.deliver({0.1f}, std::nullopt); }, Kind::droppedFrames},
        {"time zero", [](Harness& h) { h.deliver({0.1f}, 0ull); }, Kind::droppedFrames},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.start();
        c.act(h);
        h.deliver({0.1f}); // ignored after the failure
        ASSERT_TRUE(pumpUntil([&] { return !h.failures.empty(); }));
        EXPECT_EQ(h.failures, std::vector<MeetingCaptureError>{c.expected});
        EXPECT_FALSE(h.capture.isRunning());
        EXPECT_EQ(h.frameCount(), 0u);
        EXPECT_EQ(h.capture.stop(), std::nullopt) << "the failure was already reported";
    }
}

TEST(MeetingSystemAudioCapture, AConsumerEightBlocksBehindDropsInsteadOfBlocking)
{
    Harness h;
    std::mutex gateLock;
    std::condition_variable gateChanged;
    bool open = false;
    std::atomic<int> delivered = 0;
    h.capture.start(
        h.selection(),
        [&](const MeetingCaptureFrame&) {
            std::unique_lock lock(gateLock);
            gateChanged.wait(lock, [&] { return open; });
            ++delivered;
        },
        [&](const MeetingCaptureError& error) { h.failures.push_back(error); });
    for (int i = 0; i < 8; ++i)
        h.deliver({0.1f});
    EXPECT_TRUE(h.failures.empty());
    h.deliver({0.1f}); // the ninth: no slot free, and the server's thread does not wait
    {
        std::lock_guard lock(gateLock);
        open = true;
    }
    gateChanged.notify_all();
    ASSERT_TRUE(pumpUntil([&] { return !h.failures.empty(); }));
    EXPECT_EQ(h.failures, std::vector<MeetingCaptureError>{Kind::droppedFrames});
    EXPECT_EQ(delivered, 8) << "blocks queued before the failure are still delivered";
}

TEST(MeetingSystemAudioCapture, NoAudioWithinEightSecondsEndsTheSession)
{
    for (const bool audio : {false, true}) {
        SCOPED_TRACE(audio ? "a block before the deadline" : "silence");
        Harness h;
        h.start();
        h.clock.advance(7s);
        if (audio)
            h.deliver({0.1f});
        h.clock.advance(1s);
        ASSERT_TRUE(drainMainQueue());
        if (audio) {
            h.clock.advance(30s);
            ASSERT_TRUE(drainMainQueue());
            EXPECT_TRUE(h.failures.empty()) << "later silence does not count";
            EXPECT_TRUE(h.capture.isRunning());
        } else {
            EXPECT_EQ(h.failures, std::vector<MeetingCaptureError>{Kind::noFrames});
            EXPECT_FALSE(h.capture.isRunning());
            EXPECT_EQ(h.script->calls.last(), u"close"_s);
        }
    }
}

TEST(MeetingSystemAudioCapture, TheApplicationQuittingOrItsStreamChangingEndsTheSessionOnce)
{
    Harness h;
    h.start();
    h.deliver({0.1f});
    h.workspace.terminate(meetingPID);
    h.script->onChange(); // the stream goes too: the same session, no second report
    ASSERT_TRUE(pumpUntil([&] { return !h.failures.empty(); }));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(h.failures, std::vector<MeetingCaptureError>{Kind::sourceChanged});
    EXPECT_FALSE(h.capture.isRunning());

    Harness changed;
    changed.start();
    changed.script->onChange();
    ASSERT_TRUE(pumpUntil([&] { return !changed.failures.empty(); }));
    EXPECT_EQ(changed.failures, std::vector<MeetingCaptureError>{Kind::sourceChanged});
}

TEST(MeetingSystemAudioCapture, StopTellsWhyTheRunWasNotClean)
{
    struct Case {
        const char* name;
        std::function<void(Harness&)> act;
        std::optional<MeetingCaptureError> expected;
    };
    const std::vector<Case> cases{
        {"no audio at all", [](Harness&) {}, Kind::noFrames},
        {"the application gone, though audio came",
         [](Harness& h) {
             h.deliver({0.1f});
             h.workspace.running.clear();
         },
         Kind::sourceChanged},
        {"the stream's format changed by the end",
         [](Harness& h) {
             h.deliver({0.1f});
             h.script->format.sampleRate = 44100;
         },
         Kind::sourceChanged},
        {"the server refused to stop",
         [](Harness& h) {
             h.deliver({0.1f});
             h.script->failAt = u"stop"_s;
         },
         MeetingCaptureError::soundServer(u"stop monitor stream"_s, u"refused by the script"_s)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Harness h;
        h.start();
        c.act(h);
        EXPECT_EQ(h.capture.stop(), c.expected);
        EXPECT_EQ(h.capture.stop(), std::nullopt);
        ASSERT_TRUE(drainMainQueue());
        EXPECT_TRUE(h.failures.empty()) << "stop's result is not reported again";
    }
}

TEST(MeetingSystemAudioCapture, AReportAfterStopOrForAnOlderSessionDoesNothing)
{
    Harness h;
    h.start();
    auto oldChange = h.script->onChange;
    ASSERT_TRUE(h.capture.stop().has_value()); // no frames
    h.start();
    oldChange(); // the first session's stream changes late
    ASSERT_TRUE(drainMainQueue());
    EXPECT_TRUE(h.failures.empty());
    EXPECT_TRUE(h.capture.isRunning());
}

}
