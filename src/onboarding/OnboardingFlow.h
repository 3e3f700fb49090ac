#pragma once
// The walkthrough's state and its moves between steps, without a window:
// which step is shown, the permissions and the key listener as last read,
// the evidence gathered, the practice field's text and focus, and the rules
// that send the user back to the first step whose evidence is missing. The
// view draws from it and forwards its events to it; everything it needs of
// the dictation controller and the system comes through `Links`, so tests
// drive it as a table. Main thread only.
#include "onboarding/OnboardingAccountAutoAdvance.h"
#include "onboarding/OnboardingAttempt.h"
#include "onboarding/OnboardingPracticeEvidence.h"
#include "onboarding/OnboardingStep.h"
#include "platform/Permissions.h"

#include <QObject>
#include <functional>
#include <optional>

class Clock;
class OnboardingSession;
class Settings;
enum class MicPreference;

class OnboardingFlow final : public QObject {
    Q_OBJECT
public:
    enum class DictationPhase { idle, recording, finishing, processing };
    using MicrophoneStatus = Permissions::MicrophoneStatus;

    struct Links {
        // The dictation controller.
        std::function<DictationPhase()> phase = [] { return DictationPhase::idle; };
        std::function<bool()> micTesting = [] { return false; };
        std::function<void()> startMicTest = [] {};
        std::function<void()> stopMicTest = [] {};
        std::function<void(const QString& reason)> cancelDictation = [](const QString&) {};
        std::function<int()> successfulInsertionCount = [] { return 0; };
        std::function<std::optional<QString>()> lastInserted = [] { return std::nullopt; };
        std::function<int()> finishingInBackground = [] { return 0; };
        std::function<bool()> accountChanging = [] { return false; };
        // The system.
        std::function<MicrophoneStatus()> microphoneStatus = [] { return MicrophoneStatus::authorised; };
        std::function<bool()> accessibilityGranted = [] { return true; };
        std::function<bool()> listenerRunning = [] { return true; };
        std::function<void()> startListener = [] {};
        std::function<std::optional<uint32_t>(MicPreference)> inputDevice = [](MicPreference) { return std::nullopt; };
        // Whether the chosen connection can process a dictation now.
        std::function<bool()> serviceReady = [] { return true; };
        // Gives the practice field the keyboard focus.
        std::function<void()> focusPracticeField = [] {};
        // The walkthrough is done or postponed: the shell hides its window.
        std::function<void()> finish = [] {};
    };

    struct Options {
        // Interface tests: no system prompts, no microphone test, never finishes.
        bool uiTesting = false;
        // With `uiTesting`: every refresh reads the permissions as missing.
        bool permissionsMissing = false;
        // With `uiTesting`: the step "--setup-step" asked for.
        std::optional<OnboardingStep> setupStep;
        // Null: the live clock.
        Clock* clock = nullptr;
    };

    // Reads "--ui-test", "--setup-step <value>" and "--setup-permissions-missing".
    static Options optionsFromArguments(const QStringList& arguments);

    OnboardingFlow(Settings& settings, OnboardingSession& session, Links links, Options options);
    ~OnboardingFlow() override;

    Settings& settings() const { return m_settings; }
    OnboardingSession& session() const { return m_session; }
    const Options& options() const { return m_options; }
    OnboardingStep step() const { return m_step; }
    MicrophoneStatus micStatus() const { return m_micStatus; }
    bool axGranted() const { return m_axGranted; }
    bool shortcutActive() const { return m_shortcutActive; }
    const OnboardingAttempt& attempt() const { return m_attempt; }
    const OnboardingPracticeEvidence& practiceEvidence() const { return m_practiceEvidence; }
    const QString& practiceText() const { return m_practiceText; }
    bool practiceFocused() const { return m_practiceFocused; }
    bool isShown() const { return m_shown; }
    OnboardingAccountAutoAdvance& accountAdvance() { return m_accountAdvance; }

    // Derived, read fresh each time.
    bool micAuthorised() const { return m_micStatus == MicrophoneStatus::authorised; }
    bool serviceReady() const { return m_links.serviceReady(); }
    // The verified shortcut is the current trigger key.
    bool shortcutVerified() const;
    bool canPractice() const;
    bool canFinish() const;
    bool primaryEnabled() const;
    const Links& links() const { return m_links; }

    // The view appeared (starts the one-second refresh) or went away.
    void appear();
    void disappear();
    // The shell asked the shown walkthrough to resume.
    void resumeAttempt();
    void refreshStatus();
    void updatePracticeSuccess();
    void restartMicrophoneCheck();
    void advance();
    void move(OnboardingStep target);
    void leaveIncomplete();
    // The back button: the step before the current one.
    void back();

    // Events the view forwards.
    void signInChanged(bool wasSignedIn, bool isSignedIn);
    void micTestLevel(float level);
    void phaseChanged(DictationPhase phase);
    void setPracticeText(const QString& text);
    void setPracticeFocused(bool focused);

signals:
    void changed();

private:
    void setStep(OnboardingStep step);
    void invalidatePracticeForShortcutChange();
    void returnToShortcutCheckIfNeeded();
    void micPreferenceChanged();
    void triggerKeyChanged();
    void tick();
    bool dictationIdle() const { return m_links.phase() == DictationPhase::idle; }
    void stopDictationFor(const QString& reason);

    Settings& m_settings;
    OnboardingSession& m_session;
    Links m_links;
    Options m_options;
    Clock& m_clock;
    OnboardingStep m_step = OnboardingStep::account;
    MicrophoneStatus m_micStatus;
    bool m_axGranted;
    bool m_shortcutActive = false;
    OnboardingAttempt m_attempt;
    quint64 m_generation;
    OnboardingPracticeEvidence m_practiceEvidence;
    QString m_practiceText;
    bool m_practiceFocused = false;
    bool m_shown = false;
    OnboardingAccountAutoAdvance m_accountAdvance;
    TimerHandle m_timer;
    LifetimeGuard m_guard;
};
