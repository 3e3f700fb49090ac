// The walkthrough on the private desktop, from its first step to done, with
// the real dictation controller: the microphone check hears the test-audio
// hook's spoken clip, the trigger key's presses go to onboarding first and
// then to the controller (as the application routes them), and the practice
// dictation is a real one: the clip streams to the loopback transcription
// service, the loopback model cleans the transcript, and the inserter types
// it into the walkthrough's own practice field.
#include "app/windows/LiveOnboardingView.h"
#include "controller/DictationController.h"
#include "hub/onboarding/OnboardingView.h"
#include "onboarding/OnboardingSession.h"
#include "platform/Permissions.h"
#include "trigger/HotkeyEvent.h"

#include "support/DictationPeers.h"
#include "support/EventLoopPump.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString apiKey = u"sk-loopback-walkthrough"_s;
const QString spoken = u"let us meet at ten thirty"_s;
// A light cleanup keeps every word: a reply that contracted "let us" would
// drop one, and the meaning guard would rightly keep the transcript instead.
const QString cleaned = u"Let us meet at ten thirty."_s;

class OnboardingWalkthroughTest : public ::testing::Test {
protected:
    std::optional<DictationPeers> peers;
    std::unique_ptr<DictationController> controller;
    std::unique_ptr<OnboardingView> view;
    int finished = 0;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1"_s)
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts";
        }
        peers.emplace(DictationPeers::Script{spoken, cleaned, apiKey});
        QString failure;
        ASSERT_TRUE(peers->start(&failure)) << failure.toStdString();
        controller = peers->makeController();

        OnboardingViewServices services;
        DictationController* dictation = controller.get();
        services.micTestLevel = [dictation] { return dictation->micTestLevel(); };
        services.recordingSeconds = [dictation] { return dictation->recordingSeconds(); };
        services.lastError = [dictation] { return dictation->lastError(); };
        services.requestAccessibility = [] { Permissions::requestAccessibility(); };
        services.requestMicrophone = [](std::function<void()> done) {
            Permissions::requestMicrophone([done = std::move(done)](bool) { done(); });
        };
        // The test's own keys stand in for the listener, which is always there.
        view = std::make_unique<OnboardingView>(peers->settings, OnboardingSession::shared(),
                                                LiveOnboardingView::flowLinks(
                                                    *controller, [] { return true; }, [] {}, [this] { ++finished; }),
                                                OnboardingFlow::Options{}, services);
        LiveOnboardingView::connectController(*view, *controller);
    }

    void TearDown() override
    {
        view.reset();
        controller.reset();
        peers.reset();
    }

    // As the application routes the trigger key: onboarding first.
    void route(const HotkeyEvent& event)
    {
        if (!OnboardingSession::shared().handleHotkey(event))
            controller->handleHotkey(event);
    }

    // The footer is rebuilt as the state changes: the button is looked up each time.
    QAbstractButton* primaryButton() const { return view->findChild<QAbstractButton*>(u"onboarding-continue"_s); }

    bool clickPrimary()
    {
        if (!pumpUntil([&] { return primaryButton() && primaryButton()->isEnabled(); }, 30s)) {
            ADD_FAILURE() << "the primary button stayed disabled on step " << int(view->flow().step());
            return false;
        }
        primaryButton()->click();
        return true;
    }

    bool clickContinue(OnboardingStep expected)
    {
        return clickPrimary() && pumpUntil([&] { return view->flow().step() == expected; }, 5s);
    }

    std::string controllerState() const
    {
        return "status \"" + controller->statusLine().toStdString() + "\", error \""
            + controller->lastError().value_or(QString()).toStdString() + "\", field \""
            + view->practiceField()->toPlainText().toStdString() + "\"";
    }
};

}

TEST_F(OnboardingWalkthroughTest, FromTheFirstStepToDoneWithARealPracticeDictation)
{
    view->resize(920, 720);
    view->show();
    view->activateWindow();
    ASSERT_TRUE(pumpUntil([&] { return view->isActiveWindow(); }, 10s));
    ASSERT_EQ(view->flow().step(), OnboardingStep::account);

    ASSERT_TRUE(clickContinue(OnboardingStep::permissions));
    // A permission still missing is allowed through its row, as the user would.
    for (const QString& row : {u"onboarding-allow-microphone"_s, u"onboarding-allow-accessibility"_s}) {
        if (auto* allow = view->findChild<QAbstractButton*>(row))
            allow->click();
    }
    ASSERT_TRUE(clickContinue(OnboardingStep::microphone))
        << "microphone " << int(view->flow().micStatus()) << ", accessibility " << view->flow().axGranted();
    ASSERT_TRUE(pumpUntil([&] { return view->flow().attempt().microphone.heardAudio(); }, 30s))
        << "the check never heard the clip; error: " << controller->lastError().value_or(QString()).toStdString();
    ASSERT_TRUE(clickContinue(OnboardingStep::shortcut));
    EXPECT_FALSE(controller->micTesting());

    const TriggerKey key = peers->settings.triggerKey();
    route(HotkeyEvent::triggerDown(key));
    EXPECT_EQ(controller->phase(), DictationController::Phase::idle) << "the check starts no dictation";
    route(HotkeyEvent::triggerUp(key));
    ASSERT_TRUE(view->flow().shortcutVerified());
    ASSERT_TRUE(clickContinue(OnboardingStep::practice));

    QPlainTextEdit* field = view->practiceField();
    ASSERT_TRUE(pumpUntil([&] { return field->hasFocus(); }, 10s)) << "the practice field gets the focus";
    const qint64 audioBefore = peers->transcription.audioBytes;
    route(HotkeyEvent::triggerDown(key));
    ASSERT_EQ(controller->phase(), DictationController::Phase::recording) << "practice reaches the controller";
    ASSERT_TRUE(
        pumpUntil([&] { return peers->transcription.audioBytes - audioBefore >= peers->clip->bytesAt(24000); }, 60s));
    route(HotkeyEvent::triggerUp(key));
    ASSERT_TRUE(pumpUntil([&] { return view->flow().attempt().practiceSucceeded; }, 60s)) << controllerState();
    EXPECT_EQ(controller->lastRaw(), spoken) << "the practice dictation was a real one";
    EXPECT_EQ(controller->lastInserted(), cleaned) << "the model's cleanup was applied";
    EXPECT_EQ(field->toPlainText(), cleaned);
    EXPECT_EQ(controller->successfulInsertionCount(), 1);
    EXPECT_EQ(peers->provider.violations(), QStringList());

    ASSERT_TRUE(clickContinue(OnboardingStep::ready)) << controllerState();
    ASSERT_TRUE(clickPrimary());
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(peers->settings.hasCompletedSetup());
    EXPECT_FALSE(OnboardingSession::shared().isActive());
}
