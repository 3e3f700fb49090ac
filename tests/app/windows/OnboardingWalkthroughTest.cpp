// The walkthrough on the private desktop, from its first step to done, with
// the real dictation controller: the microphone check hears the test-audio
// hook's spoken clip, the trigger key's presses go to onboarding first and
// then to the controller (as the application routes them), and the practice
// dictation is a real one: the clip streams to the loopback transcription
// service and the controller comes back with its transcript.
#include "app/windows/LiveOnboardingView.h"
#include "controller/DictationController.h"
#include "hub/onboarding/OnboardingView.h"
#include "onboarding/OnboardingSession.h"
#include "platform/Permissions.h"

#include "core/io/ProcessContext.h"
#include "core/store/InMemoryDefaults.h"
#include "llm/OpenAIChatClient.h"
#include "product/CleanupModel.h"
#include "product/STTEngine.h"
#include "product/Settings.h"
#include "trigger/HotkeyEvent.h"

#include "llm/ChatReplies.h"
#include "llm/FakeProvider.h"
#include "support/EventLoopPump.h"
#include "support/SpeechClip.h"
#include "support/TranscriptionPeer.h"

#include <QAbstractButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QString apiKey = u"sk-loopback-walkthrough"_s;
const QString spoken = u"let us meet at ten thirty"_s;
const QString cleaned = u"Let's meet at ten thirty."_s;

class OnboardingWalkthroughTest : public ::testing::Test {
protected:
    QTemporaryDir folder;
    TranscriptionPeer transcription;
    FakeProvider provider;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    std::optional<SpeechClip> clip;
    QStringList savedArguments;
    QHash<QString, QString> savedEnvironment;
    bool contextReplaced = false;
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
        ASSERT_TRUE(folder.isValid());
        QString failure;
        clip = SpeechClip::make(folder.filePath(u"practice.wav"_s), spoken, &failure);
        ASSERT_TRUE(clip) << failure.toStdString();
        savedArguments = ProcessContext::arguments();
        savedEnvironment = ProcessContext::environment();
        QHash<QString, QString> environment = savedEnvironment;
        environment.insert(u"VORLENTIC_TEST_AUDIO_FILE"_s, clip->path);
        environment.insert(u"OPENAI_API_KEY"_s, apiKey);
        ProcessContext::setForTests(savedArguments, environment);
        contextReplaced = true;

        transcription.text = spoken;
        provider.setFallback([](const FakeProvider::Request& request) {
            return chatTranscript(request).isEmpty() ? FakeProvider::Response::json(400, "{}") : chatAnswer(cleaned);
        });
        settings.setUsesTalvenoraAccount(false);
        settings.setSttEngine(STTEngine::openAILive);
        settings.setOpenAIBaseURL(transcription.baseURL());
        settings.setDictationLanguages({u"en"_s});
        settings.setDictationMode(DictationMode::clean);
        settings.setSkipLLMForShort(false);
        settings.setSkipLLMWhenClean(false);

        DictationController::Setup setup;
        setup.settings = &settings;
        setup.recoveryRoot = folder.filePath(u"recordings"_s);
        setup.seams.cleanupClient = std::make_shared<OpenAIChatClient>(
            apiKey, provider.baseURL(), rawValue(resolved(CleanupModel::automatic, false)));
        controller = std::make_unique<DictationController>(std::move(setup));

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
        view = std::make_unique<OnboardingView>(settings, OnboardingSession::shared(),
                                                LiveOnboardingView::flowLinks(
                                                    *controller, [] { return true; }, [] {}, [this] { ++finished; }),
                                                OnboardingFlow::Options{}, services);
        LiveOnboardingView::connectController(*view, *controller);
    }

    void TearDown() override
    {
        view.reset();
        controller.reset();
        if (contextReplaced)
            ProcessContext::setForTests(savedArguments, savedEnvironment);
    }

    // As the application routes the trigger key: onboarding first.
    void route(const HotkeyEvent& event)
    {
        if (!OnboardingSession::shared().handleHotkey(event))
            controller->handleHotkey(event);
    }

    bool clickContinue(OnboardingStep expected)
    {
        // The footer is rebuilt as the state changes: the button is looked up each time.
        auto button = [&] { return view->findChild<QAbstractButton*>(u"onboarding-continue"_s); };
        if (!pumpUntil([&] { return button() && button()->isEnabled(); }, 30s)) {
            ADD_FAILURE() << "continue stayed disabled on step " << int(view->flow().step());
            return false;
        }
        button()->click();
        return pumpUntil([&] { return view->flow().step() == expected; }, 5s);
    }
};

}

TEST_F(OnboardingWalkthroughTest, FromTheFirstStepToARealPracticeDictation)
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

    const TriggerKey key = settings.triggerKey();
    route(HotkeyEvent::triggerDown(key));
    EXPECT_EQ(controller->phase(), DictationController::Phase::idle) << "the check starts no dictation";
    route(HotkeyEvent::triggerUp(key));
    ASSERT_TRUE(view->flow().shortcutVerified());
    ASSERT_TRUE(clickContinue(OnboardingStep::practice));

    QPlainTextEdit* field = view->practiceField();
    ASSERT_TRUE(pumpUntil([&] { return field->hasFocus(); }, 10s)) << "the practice field gets the focus";
    const qint64 audioBefore = transcription.audioBytes;
    route(HotkeyEvent::triggerDown(key));
    ASSERT_EQ(controller->phase(), DictationController::Phase::recording) << "practice reaches the controller";
    ASSERT_TRUE(pumpUntil([&] { return transcription.audioBytes - audioBefore >= clip->bytesAt(24000); }, 60s));
    route(HotkeyEvent::triggerUp(key));
    ASSERT_TRUE(pumpUntil([&] { return controller->phase() == DictationController::Phase::idle; }, 60s));
    EXPECT_EQ(controller->lastRaw(), spoken) << "the practice dictation was a real one";
    EXPECT_TRUE(OnboardingSession::shared().isActive());
    EXPECT_EQ(view->flow().step(), OnboardingStep::practice);
}
