// The application's start-up order, its reactions, the trigger-key
// connection, the quit gate and the ordered shutdown, against recorded
// services.
#include "app/AppDelegate.h"
#include "RecordingAppServices.h"
#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "navigation/WindowNotifications.h"
#include "onboarding/OnboardingSession.h"
#include "product/SecondaryTrigger.h"
#include "product/Settings.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using Connection = AppServices::TriggerConnection;

namespace {

struct Fixture {
    Settings settings{std::make_shared<InMemoryDefaults>()};
    RecordingAppServices services;
    VirtualClock clock;
    std::unique_ptr<AppDelegate> delegate;

    explicit Fixture(AppLaunchOptions options = {}, bool completedSetup = true)
    {
        settings.setHasCompletedSetup(completedSetup);
        settings.setUsesHostedService(false);
        delegate = std::make_unique<AppDelegate>(settings, services, options, clock);
    }
    void launch()
    {
        delegate->finishLaunching();
        services.calls.clear();
    }
};

AppLaunchOptions uiTest()
{
    AppLaunchOptions options;
    options.uiTesting = true;
    return options;
}

}

TEST(AppDelegateTest, ARealAppStartsItsPiecesInOrder)
{
    Fixture app;
    app.delegate->finishLaunching();
    EXPECT_EQ(app.services.calls,
              (QStringList{u"connectControllerToMonitor"_s, u"configureCorrectionLearning"_s, u"configureUsageTally"_s,
                           u"installAudioDucker"_s, u"createStatusItem"_s, u"configureTriggerKeys"_s,
                           u"setInterceptTrigger"_s, u"startTriggerKeys"_s, u"redrawStatusIcon"_s,
                           u"setTriggerActive:true"_s, u"prepareAudio"_s, u"showHandle"_s, u"prepareAudio"_s,
                           u"warmUp"_s, u"showHandle"_s, u"sweepCompletedRecoveries"_s}));
    // A second call changes nothing: start-up runs once.
    app.services.calls.clear();
    app.delegate->finishLaunching();
    EXPECT_TRUE(app.services.calls.isEmpty());
}

TEST(AppDelegateTest, TestAndSimulationModesSkipWhatTouchesTheUsersData)
{
    AppLaunchOptions mock;
    mock.mock = true;
    Fixture mocked(mock);
    mocked.delegate->finishLaunching();
    const QStringList stores{u"configureCorrectionLearning"_s, u"configureUsageTally"_s, u"installAudioDucker"_s};
    EXPECT_TRUE(mocked.services.only(stores).isEmpty());
    EXPECT_EQ(mocked.services.only({u"useMockDictation"_s, u"warmUp"_s}),
              (QStringList{u"useMockDictation"_s, u"warmUp"_s}));

    // A UI test also leaves the trigger keys, the warm-up and the recovery
    // sweep alone, and opens the dictation settings.
    Fixture ui(uiTest());
    ui.delegate->finishLaunching();
    EXPECT_TRUE(ui.services.only(stores).isEmpty());
    EXPECT_TRUE(ui.services
                    .only({u"startTriggerKeys"_s, u"warmUp"_s, u"prepareAudio"_s, u"showHandle"_s,
                           u"sweepCompletedRecoveries"_s, u"refreshHostedService"_s})
                    .isEmpty());
    EXPECT_EQ(ui.services.calls.last(), u"showSettings:dictation"_s);
    EXPECT_EQ(ui.clock.pendingTimers(), 0);
}

TEST(AppDelegateTest, TheConnectionIsRetriedEveryTwoSecondsAndActsOnlyOnAChange)
{
    Fixture app;
    app.services.connection = Connection::permissionRequired;
    app.launch();
    EXPECT_EQ(app.delegate->lastTriggerConnection(), Connection::permissionRequired);

    // The same status again: only the attempt.
    app.clock.advance(2s);
    EXPECT_EQ(app.services.calls, QStringList{u"startTriggerKeys"_s});

    // Permission granted while running: the next tick connects, and while
    // a dictation runs the handle and microphone are left alone.
    app.services.calls.clear();
    app.services.connection = Connection::connected;
    app.services.quiet = false;
    app.clock.advance(2s);
    EXPECT_EQ(app.services.calls,
              (QStringList{u"startTriggerKeys"_s, u"redrawStatusIcon"_s, u"setTriggerActive:true"_s}));

    // Lost again: the overlay hears it; once quiet, the handle is shown
    // without preparing the microphone.
    app.services.calls.clear();
    app.services.connection = Connection::unavailable;
    app.services.quiet = true;
    app.clock.advance(2s);
    EXPECT_EQ(
        app.services.calls,
        (QStringList{u"startTriggerKeys"_s, u"redrawStatusIcon"_s, u"setTriggerActive:false"_s, u"showHandle"_s}));

    // The retry stops with the quit.
    app.delegate->willTerminate();
    app.services.calls.clear();
    app.clock.advance(10s);
    EXPECT_TRUE(app.services.only({u"startTriggerKeys"_s}).isEmpty());
}

TEST(AppDelegateTest, TriggerKeysFollowTheSettings)
{
    const struct {
        SecondaryTrigger secondary;
        TriggerKey chosen;
        std::vector<TriggerKey> expected;
    } cases[] = {
        {SecondaryTrigger::none, TriggerKey::fn, {TriggerKey::fn}},
        {SecondaryTrigger::rightOption, TriggerKey::fn, {TriggerKey::fn, TriggerKey::rightOption}},
        {SecondaryTrigger::rightControl, TriggerKey::rightControl, {TriggerKey::rightControl}},
    };
    for (const auto& c : cases) {
        Fixture app;
        app.settings.setTriggerKey(c.chosen);
        app.settings.setSecondaryTrigger(c.secondary);
        app.delegate->finishLaunching();
        EXPECT_EQ(app.services.triggerKeys, c.expected) << rawValue(c.secondary).toStdString();
    }

    Fixture app;
    app.launch();
    app.settings.setSecondaryTrigger(SecondaryTrigger::rightCommand);
    EXPECT_EQ(app.services.triggerKeys, (std::vector<TriggerKey>{TriggerKey::fn, TriggerKey::rightCommand}));
    app.settings.setInterceptTrigger(false);
    EXPECT_EQ(app.services.intercept, false);
}

TEST(AppDelegateTest, OpenSettingsRequestsRouteToASectionOrATab)
{
    const struct {
        QVariantMap userInfo;
        QStringList expected;
    } cases[] = {
        {{{u"section"_s, u"account"_s}, {u"signIn"_s, true}}, {u"showSettingsDialog:account"_s, u"requestSignIn"_s}},
        {{{u"section"_s, u"account"_s}, {u"signIn"_s, false}}, {u"showSettingsDialog:account"_s}},
        {{{u"tab"_s, u"history"_s}}, {u"showSettings:history"_s}},
        {{{u"tab"_s, u"History"_s}}, {u"showSettings:setup"_s}},
        {{{u"section"_s, u"nowhere"_s}, {u"tab"_s, u"advanced"_s}}, {u"showSettings:advanced"_s}},
        {{}, {u"showSettings:setup"_s}},
    };
    for (const auto& c : cases) {
        Fixture app;
        app.launch();
        WindowNotifications::shared().postOpenSettings(c.userInfo);
        EXPECT_EQ(app.services.calls, c.expected);
    }
}

TEST(AppDelegateTest, TheQuitGateHoldsWhileAnUpdateCannotRelaunch)
{
    Fixture app;
    app.launch();
    app.services.quitAllowed = false;
    EXPECT_FALSE(app.delegate->requestQuit());
    EXPECT_TRUE(app.services.calls.isEmpty());
    app.services.quitAllowed = true;
    EXPECT_TRUE(app.delegate->requestQuit());
    EXPECT_EQ(app.services.calls, QStringList{u"terminate"_s});
}

TEST(AppDelegateTest, QuittingFlushesEveryStoreBeforeTheMonitorStops)
{
    Fixture app;
    app.launch();
    app.delegate->willTerminate();
    const QStringList shutdown{u"endDictationWork"_s, u"restoreOutputVolume"_s, u"flushHistory"_s,
                               u"flushUsageTally"_s,  u"flushLearnedTerms"_s,   u"stopTriggerKeys"_s};
    EXPECT_EQ(app.services.calls, shutdown);
    // It runs once, whoever else asks.
    app.delegate->willTerminate();
    EXPECT_EQ(app.services.calls, shutdown);
}

TEST(AppDelegateTest, AResetQuitsAndErasesAfterTheShutdown)
{
    Fixture app;
    app.launch();
    WindowNotifications::shared().postResetApp();
    EXPECT_TRUE(app.delegate->resettingApp());
    EXPECT_EQ(app.services.calls, QStringList{u"terminate"_s});
    app.delegate->willTerminate();
    EXPECT_EQ(app.services.calls.last(), u"eraseApplicationData"_s);
    EXPECT_EQ(app.services.calls.indexOf(u"stopTriggerKeys"_s), app.services.calls.size() - 2);
}

TEST(AppDelegateTest, AResetAskedForWhileBusyWaitsAndRunsWhenIdle)
{
    const struct {
        const char* name;
        bool RecordingAppServices::*flag;
    } cases[] = {
        {"dictation", &RecordingAppServices::busy},
        {"microphone test", &RecordingAppServices::testingMicrophone},
        {"update", &RecordingAppServices::installingUpdate},
    };
    for (const auto& c : cases) {
        Fixture app;
        app.launch();
        app.services.*c.flag = true;
        WindowNotifications::shared().postResetApp();
        EXPECT_FALSE(app.delegate->resettingApp()) << c.name;
        EXPECT_TRUE(app.delegate->resetPending()) << c.name;
        EXPECT_EQ(app.services.calls, QStringList{u"announceResetWaits"_s}) << c.name;

        // Still busy: nothing yet.
        app.delegate->busyStateChanged();
        EXPECT_TRUE(app.services.only({u"terminate"_s}).isEmpty()) << c.name;

        app.services.*c.flag = false;
        app.delegate->controllerPhaseChanged();
        EXPECT_TRUE(app.delegate->resettingApp()) << c.name;
        EXPECT_EQ(app.services.only({u"terminate"_s}), QStringList{u"terminate"_s}) << c.name;
    }
}

TEST(AppDelegateTest, SystemEventsReachTheControllerAndTheMonitor)
{
    Fixture app;
    app.launch();
    app.delegate->systemWillSleep();
    app.delegate->systemDidWake();
    app.delegate->applicationActivated();
    EXPECT_EQ(app.services.calls,
              (QStringList{u"cancelDeferredPaste"_s, u"handleSystemSleep"_s, u"startTriggerKeys"_s,
                           u"handleSystemWake"_s, u"cancelDeferredPaste"_s, u"startTriggerKeys"_s}));
}

TEST(AppDelegateTest, TriggerKeyEventsGoToOnboardingFirstThenToTheController)
{
    Fixture app;
    app.launch();
    ASSERT_TRUE(app.services.hotkeyHandler);
    const auto down = HotkeyEvent::triggerDown(TriggerKey::fn);
    const auto up = HotkeyEvent::triggerUp(TriggerKey::fn);

    // No walkthrough: the controller answers.
    EXPECT_TRUE(app.services.hotkeyHandler(down));
    app.services.controllerTakes = false;
    EXPECT_FALSE(app.services.hotkeyHandler(up));
    EXPECT_EQ(app.services.controllerEvents, (QList<HotkeyEvent>{down, up}));

    // The walkthrough checks the shortcut: it takes the triggers, the
    // controller never sees them; Escape still reaches the controller.
    app.services.controllerEvents.clear();
    OnboardingSession::shared().resume();
    OnboardingSession::shared().beginShortcutCheck(TriggerKey::fn);
    EXPECT_TRUE(app.services.hotkeyHandler(down));
    EXPECT_TRUE(app.services.hotkeyHandler(up));
    EXPECT_FALSE(app.services.hotkeyHandler(HotkeyEvent::escape()));
    EXPECT_EQ(app.services.controllerEvents, QList<HotkeyEvent>{HotkeyEvent::escape()});
    EXPECT_EQ(OnboardingSession::shared().verifiedShortcut(), TriggerKey::fn);

    // Once the application is gone, onboarding still answers and nothing
    // reaches the controller.
    const auto handler = app.services.hotkeyHandler;
    app.services.controllerEvents.clear();
    app.delegate.reset();
    EXPECT_TRUE(handler(down));
    OnboardingSession::shared().suspend();
    EXPECT_FALSE(handler(down));
    EXPECT_TRUE(app.services.controllerEvents.isEmpty());
}

TEST(AppDelegateTest, TheSimulationPressesTheTriggerAfterStartUp)
{
    AppLaunchOptions simulate;
    simulate.simulate = true;
    Fixture app(simulate, false);
    app.launch();
    app.clock.advance(AppDelegate::simulatedPressDelay - 1ms);
    EXPECT_TRUE(app.services.controllerEvents.isEmpty());
    app.clock.advance(1ms);
    EXPECT_EQ(app.services.controllerEvents, QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn)});
    app.clock.advance(AppDelegate::simulatedHoldDuration);
    EXPECT_EQ(app.services.controllerEvents,
              (QList<HotkeyEvent>{HotkeyEvent::triggerDown(TriggerKey::fn), HotkeyEvent::triggerUp(TriggerKey::fn)}));
    // A simulation before setup opens no window.
    EXPECT_TRUE(app.services.only({u"showOnboarding"_s, u"showSettings"_s}).isEmpty());
}
