// One dictation through the recording side on the virtual clock: start,
// mock audio, release, final transcript, and the ways it can end early.
#include "ControllerHarness.h"

#include "support/EventLoopPump.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Phase = DictationController::Phase;
using Stage = DictationJob::Stage;

TEST(DictationFlowTest, PressReleaseAndFinalTranscriptReachProcessing)
{
    ControllerHarness h;
    const auto controller = h.make();
    controller->start(DictationMode::clean);
    ASSERT_EQ(controller->phase(), Phase::recording);
    const auto job = controller->currentJob();
    EXPECT_EQ(job->sequence, 1);
    EXPECT_EQ(job->stage, Stage::recording);
    EXPECT_EQ(controller->statusLine(), u"Listening…"_s);
    EXPECT_EQ(h.panelShown, 1);
    const auto session = h.sessions.last();
    ASSERT_TRUE(session);
    EXPECT_TRUE(session->connected());

    // Mock audio flows every 50 ms; other audio is lowered 0.3 s after the first chunk.
    h.clock.advance(340ms);
    EXPECT_GT(session->audioBytes(), 0);
    EXPECT_EQ(h.ducker->ducks, 0);
    h.clock.advance(10ms);
    EXPECT_EQ(h.ducker->ducks, 1);

    session->partial(u"hello"_s);
    EXPECT_EQ(controller->overlay().text(), u"hello"_s);

    controller->finish(PhaseStopCause::keyUp);
    EXPECT_EQ(controller->phase(), Phase::finishing);
    EXPECT_EQ(job->stage, Stage::finishing);
    EXPECT_TRUE(session->finished());
    EXPECT_EQ(h.ducker->restores, 1);
    EXPECT_EQ(controller->statusLine(), u"Transcribing…"_s);

    session->answer(u"  hello world \n"_s);
    ASSERT_TRUE(pumpUntil([&] { return controller->lastRaw().has_value(); }));
    EXPECT_EQ(*controller->lastRaw(), u"hello world"_s);
}

TEST(DictationFlowTest, CancelSilencesTheJobsLateResults)
{
    ControllerHarness h;
    const auto controller = h.make();
    controller->start(DictationMode::clean);
    const auto job = controller->currentJob();
    const auto generation = job->generation;
    const auto session = h.sessions.last();

    controller->cancel(u"Esc"_s);
    EXPECT_EQ(controller->phase(), Phase::idle);
    EXPECT_EQ(job->stage, Stage::settled);
    EXPECT_NE(job->generation, generation);
    EXPECT_TRUE(session->cancelled());
    // Nothing the cancelled session still sends reaches the job or the bar.
    session->partial(u"late"_s);
    EXPECT_TRUE(job->partial.isEmpty());
    EXPECT_TRUE(controller->overlay().text().isEmpty());
    // The recording clock and the mock audio are stopped.
    const qsizetype sent = session->audioBytes();
    h.clock.advance(2s);
    EXPECT_EQ(session->audioBytes(), sent);
}
