// The controller with its warm connection, translation mode, meeting
// captures and microphone check wired in, on the virtual clock.
#include "controller/ControllerHarness.h"

#include "controller/DictationController.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "product/TranslationLanguage.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

namespace {

// A controller whose warm connection runs on the harness's virtual clock.
std::unique_ptr<DictationController> makeWarm(ControllerHarness& h)
{
    auto setup = h.setup();
    WarmConnectionEnvironment environment;
    environment.now = [&h] { return h.clock.uptime(); };
    environment.randomUnit = [] { return 0.5; };
    environment.schedule = [&h](Clock::Duration delay, std::function<void()> action) {
        TimerHandle handle = h.clock.schedule(delay, std::move(action));
        return WarmConnectionEnvironment::Cancel([handle] { handle.cancel(); });
    };
    setup.warmEnvironment = environment;
    setup.seams.warmEligibilityOverride = true;
    return h.make(std::move(setup));
}

}

TEST(ControllerConnectionsTest, ADictationTakesTheWarmSessionOpenedOnTheTick)
{
    ControllerHarness h;
    const auto controller = makeWarm(h);
    h.clock.advance(60s);
    ASSERT_EQ(h.sessions.count(), 1);
    EXPECT_TRUE(controller->hasWarmSession());

    controller->start(DictationMode::clean);
    ASSERT_EQ(controller->phase(), Phase::recording);
    EXPECT_EQ(h.sessions.count(), 1) << "no fresh session was opened";
    EXPECT_EQ(controller->currentJob()->session, h.sessions.last());
    EXPECT_FALSE(controller->hasWarmSession());

    h.clock.advance(60s);
    EXPECT_EQ(h.sessions.count(), 1) << "nothing is warmed while a dictation records";
    controller->cancel(u"Esc"_s);
    controller->warmUp(false);
    EXPECT_EQ(h.sessions.count(), 2) << "idle again: a new warm session";
}

TEST(ControllerConnectionsTest, WakeStartsANewSleepEpochAndReplacesTheWarmSession)
{
    ControllerHarness h;
    const auto controller = makeWarm(h);
    controller->warmUp(true);
    ASSERT_EQ(h.sessions.count(), 1);
    const std::uint64_t before = PhaseSleepEpoch::current();
    controller->handleSystemWake();
    EXPECT_EQ(PhaseSleepEpoch::current(), before + 1);
    EXPECT_TRUE(h.sessions.last()->cancelled());
    h.clock.advance(3s);
    EXPECT_EQ(h.sessions.count(), 2);
}

TEST(ControllerConnectionsTest, NumberKeysSwitchBetweenFavouritesOnlyWhileTranslating)
{
    ControllerHarness h;
    h.settings.setTranslationFavorites({u"de"_s, u"ja"_s, u"fr"_s});
    const auto controller = h.make();
    EXPECT_EQ(controller->translationSlotCount(), 0);

    controller->startTranslation(u"es"_s);
    ASSERT_EQ(controller->phase(), Phase::recording);
    EXPECT_TRUE(controller->translating());
    EXPECT_TRUE(controller->handsFree());
    EXPECT_EQ(controller->currentJob()->mode, DictationMode::clean);
    EXPECT_EQ(controller->currentJob()->translationLanguage, u"es"_s);
    EXPECT_EQ(controller->translationSlotCount(), 3);

    EXPECT_TRUE(controller->selectTranslationFavorite(2));
    EXPECT_EQ(controller->currentJob()->translationLanguage, u"ja"_s);
    EXPECT_EQ(h.settings.translationLanguage(), u"ja"_s) << "the next translation starts with it";
    const QString japanese = TranslationLanguage::find(u"ja"_s).native;
    EXPECT_EQ(controller->statusLine(), u"Listening \u2014 translating to "_s + japanese);
    EXPECT_FALSE(controller->selectTranslationFavorite(4)) << "past the favourites nothing changes";
    EXPECT_EQ(controller->currentJob()->translationLanguage, u"ja"_s);
    // A chip selects the same favourite as its key.
    controller->overlay().onPickTarget(3);
    EXPECT_EQ(controller->currentJob()->translationLanguage, u"fr"_s);

    controller->startTranslation(u"de"_s);
    EXPECT_EQ(h.settings.translationLanguage(), u"fr"_s) << "a start while recording does nothing";
    controller->cancel(u"Esc"_s);
    EXPECT_EQ(controller->translationSlotCount(), 0) << "the keys reach the application again";
    EXPECT_FALSE(controller->selectTranslationFavorite(1));
}

TEST(ControllerConnectionsTest, AMeetingTranscriptReportsItsCaptureOnce)
{
    ControllerHarness h;
    auto setup = h.setup();
    bool agree = false;
    std::vector<QUuid> started, stopped, failed;
    setup.seams.meetingShortcutWillStart = [&agree] { return agree; };
    setup.seams.meetingCaptureDidStart = [&started](const QUuid& id) {
        started.push_back(id);
        return ControllerSeams::MeetingAudioSealed();
    };
    setup.seams.meetingCaptureDidStop = [&stopped](const QUuid& id, bool, bool) { stopped.push_back(id); };
    setup.seams.meetingTranscriptDidFail = [&failed](const QUuid& id) { failed.push_back(id); };
    const auto controller = h.make(std::move(setup));

    controller->startMeetingTranscript();
    EXPECT_EQ(controller->phase(), Phase::idle) << "the meeting side refused";
    agree = true;
    controller->startMeetingTranscript();
    ASSERT_EQ(controller->phase(), Phase::recording);
    EXPECT_TRUE(controller->currentJob()->meetingTranscript);
    ASSERT_EQ(started.size(), 1u);
    EXPECT_EQ(started[0], controller->currentJob()->generation);
    EXPECT_TRUE(controller->meetings().relay());
    controller->startMeetingTranscript();
    EXPECT_EQ(started.size(), 1u) << "a start while recording does nothing";

    controller->cancel(u"Cancel"_s);
    EXPECT_EQ(stopped, started);
    EXPECT_EQ(failed, started);
    controller->cancel(u"Cancel"_s);
    EXPECT_EQ(failed.size(), 1u);
}

TEST(ControllerConnectionsTest, ATripleTapTurnsTheTranslationIntoAMeetingOrCancelsIt)
{
    ControllerHarness h;
    h.settings.setTranslationFavorites({u"de"_s, u"ja"_s});
    auto setup = h.setup();
    bool agree = true;
    std::vector<QUuid> started;
    setup.seams.meetingShortcutWillStart = [&agree] { return agree; };
    setup.seams.meetingCaptureDidStart = [&started](const QUuid& id) {
        started.push_back(id);
        return ControllerSeams::MeetingAudioSealed();
    };
    const auto controller = h.make(std::move(setup));

    controller->startTranslation();
    ASSERT_TRUE(controller->translating());
    controller->promoteToMeetingTranscript();
    const auto job = controller->currentJob();
    EXPECT_EQ(controller->phase(), Phase::recording);
    EXPECT_TRUE(job->meetingTranscript);
    EXPECT_EQ(job->mode, DictationMode::light);
    EXPECT_FALSE(job->translating);
    EXPECT_FALSE(controller->translating());
    EXPECT_EQ(controller->translationSlotCount(), 0);
    EXPECT_TRUE(controller->overlay().quickTargets().isEmpty());
    EXPECT_EQ(controller->overlay().accent(), OverlayModel::teal());
    EXPECT_EQ(controller->statusLine(), u"Recording meeting…"_s);
    EXPECT_EQ(started, std::vector<QUuid>{job->generation});
    controller->cancel(u"Cancel"_s);

    agree = false;
    controller->start(DictationMode::clean);
    ASSERT_EQ(controller->phase(), Phase::recording);
    controller->promoteToMeetingTranscript();
    EXPECT_EQ(controller->phase(), Phase::idle) << "a refused meeting cancels the recording";
    EXPECT_EQ(started.size(), 1u);
}
