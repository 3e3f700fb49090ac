// The controller with its warm connection, translation mode, meeting
// captures and microphone check wired in, on the virtual clock.
#include "controller/ControllerHarness.h"

#include "controller/DictationController.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "net/NetworkPathProviding.h"
#include "product/STTError.h"
#include "product/TranslationLanguage.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

namespace {

// A path monitor the test reports through.
struct ReportedPath final : NetworkPathProviding {
    void start() override { started = true; }
    void cancel() override { }
    void report(bool available) { onChange(available); }
    bool started = false;
};

// A controller whose warm connection runs on the harness's virtual clock.
std::unique_ptr<DictationController> makeWarm(ControllerHarness& h, std::shared_ptr<NetworkPathProviding> path = {})
{
    auto setup = h.setup();
    setup.networkPath = std::move(path);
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

TEST(ControllerConnectionsTest, AProviderRefusalPausesWarmingForTenMinutesAndShowsItsMessage)
{
    ControllerHarness h;
    const auto controller = makeWarm(h);
    controller->warmUp(true);
    ASSERT_EQ(h.sessions.count(), 1);
    const QString refusal = u"Your OpenAI account has no credit left."_s;
    h.sessions.last()->fail(std::make_exception_ptr(STTError::server(refusal)));
    EXPECT_EQ(controller->providerNotice(), refusal);
    EXPECT_TRUE(controller->isWarmBlocked());
    // Neither the idle tick nor a finished dictation opens anything during the pause.
    controller->start(DictationMode::verbatim);
    controller->cancel(u"Esc"_s);
    const int afterDictation = h.sessions.count();
    h.clock.advance(540s);
    EXPECT_EQ(h.sessions.count(), afterDictation);
    h.clock.advance(60s);
    EXPECT_EQ(h.sessions.count(), afterDictation + 1) << "the first tick after ten minutes";
    EXPECT_FALSE(controller->isWarmBlocked());

    // Retrying the providers forgets the refusal and its message at once.
    h.sessions.last()->fail(std::make_exception_ptr(STTError::server(refusal)));
    ASSERT_TRUE(controller->isWarmBlocked());
    controller->retryProviders();
    EXPECT_FALSE(controller->isWarmBlocked());
    EXPECT_EQ(controller->providerNotice(), std::nullopt);
    EXPECT_EQ(h.sessions.count(), afterDictation + 2);
}

TEST(ControllerConnectionsTest, ALostPathStopsReconnectsUntilItReturns)
{
    ControllerHarness h;
    const auto path = std::make_shared<ReportedPath>();
    const auto controller = makeWarm(h, path);
    EXPECT_TRUE(path->started);
    controller->warmUp(true);
    ASSERT_EQ(h.sessions.count(), 1);
    h.sessions.last()->fail(std::make_exception_ptr(STTError::connection(u"reset"_s)));

    path->report(false);
    EXPECT_FALSE(controller->warmConnections().allowance()->value()) << "sessions may not reconnect";
    h.clock.advance(120s);
    EXPECT_EQ(h.sessions.count(), 1) << "no retry and no tick opens a session offline";

    path->report(true);
    EXPECT_TRUE(controller->warmConnections().allowance()->value());
    h.clock.advance(999ms);
    EXPECT_EQ(h.sessions.count(), 1);
    h.clock.advance(1ms);
    EXPECT_EQ(h.sessions.count(), 2) << "one retry a second after the path returned";
    path->report(true);
    h.clock.advance(5s);
    EXPECT_EQ(h.sessions.count(), 2) << "a repeated report plans nothing more";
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
