#pragma once
// How the shell opens the setup walkthrough's window. Refused with an alert
// while a dictation runs; otherwise the microphone test stops, the main
// window steps aside and the walkthrough's window (made once, then kept with
// its content) comes forward and is told to resume. Closing it, or a route of
// the main window that moved the user elsewhere, suspends the walkthrough
// (its proof of the trigger key is kept). Main thread only.
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

class OnboardingSession;
class OnboardingWindow;
class QWidget;

class OnboardingWindowHost final : public QObject {
    Q_OBJECT
public:
    struct Links {
        // A dictation is in progress (not idle).
        std::function<bool()> dictationRunning = [] { return false; };
        std::function<void()> stopMicTest = [] {};
        std::function<void()> hideMainWindow = [] {};
        // The walkthrough's view; `finish` is what it calls when the user is
        // done. Null: this build has no walkthrough view, so the window is
        // never made and `showSetupInstead` runs.
        std::function<QWidget*(std::function<void()> finish)> makeContent;
        std::function<void()> showSetupInstead = [] {};
        // After the walkthrough finished: the main window on its home page.
        std::function<void()> showHome = [] {};
        // Shows a message without blocking (title, text).
        std::function<void(const QString&, const QString&)> alert = [](const QString&, const QString&) {};
        std::function<void()> resumeOnboarding = [] {};
        std::function<void()> refreshUpdateInteraction = [] {};
    };

    OnboardingWindowHost(Links links, OnboardingSession& session, QObject* parent = nullptr);
    ~OnboardingWindowHost() override;

    OnboardingWindow* window() const { return m_window.get(); }
    bool isShown() const;

    void show();
    // A route of the main window took the user elsewhere: suspend, stop the
    // microphone test, hide.
    void endActivity();
    // Either window was closed by the user.
    void windowClosed(bool onboarding);

    static inline const QString busyTitle = QStringLiteral("Finish this dictation first");
    static inline const QString busyText
        = QStringLiteral("Setup will be available after your current dictation finishes. Press your shortcut to "
                         "finish recording, or Escape to cancel.");

private:
    void finish();

    Links m_links;
    OnboardingSession& m_session;
    std::unique_ptr<OnboardingWindow> m_window;
};
