// The walkthrough's step flow without a window: the moves, the evidence each
// step needs, the way back to missing evidence, and how it ends.
#include "onboarding/OnboardingFlow.h"
#include "onboarding/OnboardingSession.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"
#include "product/MicPreference.h"
#include "product/Settings.h"
#include "trigger/HotkeyEvent.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Step = OnboardingStep;
using Phase = OnboardingFlow::DictationPhase;

namespace {

// The controller and the system as the flow sees them, with a record of
// what the flow asked of them.
struct Machine {
    Phase phase = Phase::idle;
    bool micTesting = false;
    int micTestStarts = 0;
    QStringList cancelled;
    int insertions = 0;
    std::optional<QString> lastInserted;
    Permissions::MicrophoneStatus microphone = Permissions::MicrophoneStatus::authorised;
    bool accessibility = true;
    bool listener = true;
    std::optional<uint32_t> device = 3;
    bool serviceReady = true;
    int finished = 0;
    int focused = 0;

    OnboardingFlow::Links links()
    {
        OnboardingFlow::Links links;
        links.phase = [this] { return phase; };
        links.micTesting = [this] { return micTesting; };
        links.startMicTest = [this] {
            micTesting = true;
            ++micTestStarts;
        };
        links.stopMicTest = [this] { micTesting = false; };
        links.cancelDictation = [this](const QString& reason) {
            cancelled << reason;
            phase = Phase::idle;
        };
        links.successfulInsertionCount = [this] { return insertions; };
        links.lastInserted = [this] { return lastInserted; };
        links.microphoneStatus = [this] { return microphone; };
        links.accessibilityGranted = [this] { return accessibility; };
        links.listenerRunning = [this] { return listener; };
        links.inputDevice = [this](MicPreference) { return device; };
        links.serviceReady = [this] { return serviceReady; };
        links.focusPracticeField = [this] { ++focused; };
        links.finish = [this] { ++finished; };
        return links;
    }
};

struct FlowFixture {
    VirtualClock clock;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    OnboardingSession session;
    Machine machine;
    std::unique_ptr<OnboardingFlow> flow;

    explicit FlowFixture(OnboardingFlow::Options options = {})
    {
        options.clock = &clock;
        flow = std::make_unique<OnboardingFlow>(settings, session, machine.links(), options);
    }

    void hearAudio()
    {
        for (int sample = 0; sample < 3; ++sample)
            flow->micTestLevel(0.5f);
    }
    void pressTrigger()
    {
        EXPECT_TRUE(session.handleHotkey(HotkeyEvent::triggerDown(settings.triggerKey())));
        EXPECT_TRUE(session.handleHotkey(HotkeyEvent::triggerUp(settings.triggerKey())));
    }
    // A real dictation into the focused practice field.
    void dictateIntoField(const QString& text)
    {
        flow->setPracticeFocused(true);
        EXPECT_FALSE(session.handleHotkey(HotkeyEvent::triggerDown(settings.triggerKey())))
            << "practice reaches the controller";
        machine.phase = Phase::recording;
        flow->phaseChanged(Phase::recording);
        machine.phase = Phase::processing;
        flow->phaseChanged(Phase::processing);
        ++machine.insertions;
        machine.lastInserted = text;
        flow->setPracticeText(flow->practiceText() + text);
        machine.phase = Phase::idle;
        flow->phaseChanged(Phase::idle);
    }
    // Up to the practice step with its evidence in.
    void walkToPractice()
    {
        flow->appear();
        flow->advance();
        flow->advance();
        hearAudio();
        flow->advance();
        pressTrigger();
        flow->advance();
        ASSERT_EQ(flow->step(), Step::practice);
    }
};

}

TEST(OnboardingFlowTest, AWalkthroughFinishesOnlyOnEveryPieceOfEvidence)
{
    FlowFixture fixture;
    OnboardingFlow& flow = *fixture.flow;
    flow.appear();
    EXPECT_TRUE(fixture.session.isActive());
    EXPECT_EQ(flow.step(), Step::account);

    flow.advance();
    EXPECT_EQ(flow.step(), Step::permissions);
    flow.advance();
    EXPECT_EQ(flow.step(), Step::microphone);
    EXPECT_EQ(fixture.machine.micTestStarts, 1) << "the microphone step starts the test";
    EXPECT_FALSE(flow.primaryEnabled());
    flow.advance();
    EXPECT_EQ(flow.step(), Step::microphone) << "nothing heard yet";

    fixture.hearAudio();
    flow.advance();
    EXPECT_EQ(flow.step(), Step::shortcut);
    EXPECT_FALSE(fixture.machine.micTesting) << "leaving the step stops the test";
    EXPECT_TRUE(fixture.session.isCheckingShortcut());
    EXPECT_FALSE(flow.primaryEnabled());

    fixture.pressTrigger();
    EXPECT_TRUE(flow.shortcutVerified());
    flow.advance();
    EXPECT_EQ(flow.step(), Step::practice);
    EXPECT_TRUE(fixture.session.isPracticing());
    QCoreApplication::processEvents();
    EXPECT_EQ(fixture.machine.focused, 1) << "the practice field gets the focus";

    flow.setPracticeText(u"Typed by hand."_s);
    flow.advance();
    EXPECT_EQ(flow.step(), Step::practice) << "typing by hand proves nothing";
    fixture.dictateIntoField(u" Let's meet at ten thirty."_s);
    EXPECT_TRUE(flow.attempt().practiceSucceeded);

    flow.advance();
    EXPECT_EQ(flow.step(), Step::ready);
    EXPECT_FALSE(fixture.settings.hasCompletedSetup());
    flow.advance();
    EXPECT_TRUE(fixture.settings.hasCompletedSetup());
    EXPECT_EQ(fixture.machine.finished, 1);
    EXPECT_FALSE(fixture.session.isActive());
    EXPECT_FALSE(fixture.session.verifiedShortcut()) << "finishing drops the proof";
}

TEST(OnboardingFlowTest, AResumedWalkthroughGoesBackToTheFirstMissingEvidence)
{
    struct Case {
        const char* name;
        std::function<void(FlowFixture&)> change;
        Step expected;
    };
    const std::vector<Case> cases{
        {"everything still holds", [](FlowFixture&) {}, Step::practice},
        {"microphone denied",
         [](FlowFixture& fixture) { fixture.machine.microphone = Permissions::MicrophoneStatus::denied; },
         Step::permissions},
        {"another input device", [](FlowFixture& fixture) { fixture.machine.device = 9; }, Step::microphone},
        {"another trigger key", [](FlowFixture& fixture) { fixture.settings.setTriggerKey(TriggerKey::rightOption); },
         Step::shortcut},
        {"the key listener stopped", [](FlowFixture& fixture) { fixture.machine.listener = false; }, Step::shortcut},
    };
    for (const Case& test : cases) {
        FlowFixture fixture;
        fixture.walkToPractice();
        fixture.flow->disappear();
        EXPECT_FALSE(fixture.session.isActive());
        EXPECT_TRUE(fixture.session.verifiedShortcut()) << "hiding keeps the proof";
        test.change(fixture);
        fixture.flow->appear();
        EXPECT_EQ(fixture.flow->step(), test.expected) << test.name;
        if (test.expected == Step::microphone) {
            EXPECT_TRUE(fixture.machine.micTesting) << test.name << ": the check starts again";
        }
        if (test.expected == Step::shortcut) {
            EXPECT_TRUE(fixture.session.isCheckingShortcut()) << test.name;
        }
        if (test.expected == Step::practice) {
            EXPECT_TRUE(fixture.session.isPracticing()) << test.name;
        }
    }
}

TEST(OnboardingFlowTest, ALostShortcutSendsTheReadyStepBackOnlyOnceTheDictationIsOver)
{
    FlowFixture fixture;
    fixture.walkToPractice();
    fixture.dictateIntoField(u"Hello."_s);
    fixture.flow->advance();
    ASSERT_EQ(fixture.flow->step(), Step::ready);

    fixture.machine.phase = Phase::processing;
    fixture.machine.accessibility = false;
    fixture.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(fixture.flow->step(), Step::ready) << "a dictation under way is not interrupted";
    EXPECT_FALSE(fixture.flow->attempt().practiceSucceeded);

    fixture.machine.phase = Phase::idle;
    fixture.clock.advance(std::chrono::seconds(1));
    EXPECT_EQ(fixture.flow->step(), Step::shortcut);
    EXPECT_TRUE(fixture.session.isCheckingShortcut());
}

TEST(OnboardingFlowTest, LeavingAStepWhileRecordingCancelsTheDictation)
{
    FlowFixture fixture;
    fixture.walkToPractice();
    fixture.machine.phase = Phase::recording;
    fixture.flow->back();
    EXPECT_EQ(fixture.flow->step(), Step::shortcut);
    EXPECT_EQ(fixture.machine.cancelled, QStringList{u"Setup navigation"_s});

    fixture.machine.phase = Phase::recording;
    fixture.flow->leaveIncomplete();
    EXPECT_EQ(fixture.machine.cancelled.last(), u"Setup postponed"_s);
    EXPECT_EQ(fixture.machine.finished, 1);
    EXPECT_FALSE(fixture.settings.hasCompletedSetup()) << "postponing is not finishing";
    EXPECT_FALSE(fixture.session.isActive());
    EXPECT_TRUE(fixture.session.verifiedShortcut());
}

TEST(OnboardingFlowTest, AFreshSignInMovesPastTheAccountStepAfterThePause)
{
    FlowFixture fixture;
    fixture.settings.setUsesTalvenoraAccount(true);
    fixture.machine.serviceReady = false;
    fixture.flow->appear();
    fixture.flow->signInChanged(false, true);
    fixture.machine.serviceReady = true;
    fixture.clock.advance(std::chrono::milliseconds(1100));
    EXPECT_EQ(fixture.flow->step(), Step::account);
    fixture.clock.advance(std::chrono::milliseconds(100));
    EXPECT_EQ(fixture.flow->step(), Step::permissions);

    FlowFixture notReady;
    notReady.settings.setUsesTalvenoraAccount(true);
    notReady.machine.serviceReady = false;
    notReady.flow->appear();
    notReady.flow->signInChanged(false, true);
    notReady.clock.advance(std::chrono::seconds(2));
    EXPECT_EQ(notReady.flow->step(), Step::account) << "the continue button decides at that moment";
}

TEST(OnboardingFlowTest, InterfaceTestsOpenOnAStepAndNeverFinish)
{
    struct Case {
        QStringList arguments;
        std::optional<Step> step;
        bool uiTesting;
    };
    const std::vector<Case> cases{
        {{u"--ui-test"_s, u"--setup-step"_s, u"fnKey"_s}, Step::shortcut, true},
        {{u"--ui-test"_s, u"--setup-step"_s, u"inputMonitoring"_s}, Step::shortcut, true},
        {{u"--ui-test"_s, u"--setup-step"_s, u"ready"_s}, Step::ready, true},
        {{u"--ui-test"_s, u"--setup-step"_s, u"unknown"_s}, Step::account, true},
        {{u"--ui-test"_s, u"--setup-step"_s}, std::nullopt, true},
        {{u"--setup-step"_s, u"ready"_s}, std::nullopt, false},
    };
    for (const Case& test : cases) {
        const auto options = OnboardingFlow::optionsFromArguments(test.arguments);
        EXPECT_EQ(options.uiTesting, test.uiTesting) << test.arguments.join(u' ').toStdString();
        EXPECT_EQ(options.setupStep, test.step) << test.arguments.join(u' ').toStdString();
    }

    FlowFixture missing(OnboardingFlow::optionsFromArguments(
        {u"--ui-test"_s, u"--setup-step"_s, u"microphone"_s, u"--setup-permissions-missing"_s}));
    missing.flow->appear();
    EXPECT_EQ(missing.flow->step(), Step::microphone);
    EXPECT_FALSE(missing.flow->axGranted());
    EXPECT_FALSE(missing.flow->shortcutActive());

    FlowFixture testing(OnboardingFlow::optionsFromArguments({u"--ui-test"_s}));
    testing.flow->appear();
    testing.flow->advance();
    testing.flow->advance();
    EXPECT_EQ(testing.flow->step(), Step::microphone);
    EXPECT_EQ(testing.machine.micTestStarts, 0) << "no microphone test in interface tests";
    testing.flow->move(Step::ready);
    testing.flow->advance();
    EXPECT_EQ(testing.machine.finished, 0);
}
