#pragma once
// The first-run walkthrough: a header with the step counter and progress,
// the step's introduction beside (or, below 820 wide, above) its card, and
// a footer with the recovery notice and the buttons that move between the
// six steps. It draws its `OnboardingFlow` and forwards its events to it;
// whatever changes what it shows rebuilds the introduction, the card and
// the footer, while the practice field and the level meter live on across
// rebuilds (the field keeps its text and focus). Setup guides and the
// language picker open as sheets over its window.
#include "hub/onboarding/OnboardingViewServices.h"
#include "onboarding/OnboardingFlow.h"
#include "onboarding/SetupGuideKind.h"

#include <QPointer>
#include <QWidget>
#include <memory>

class OnboardingAudioMeter;
#include "hub/onboarding/OnboardingSheet.h"
class QBoxLayout;
class QPlainTextEdit;
class QScrollArea;
class QVBoxLayout;

class OnboardingView final : public QWidget {
    Q_OBJECT
public:
    OnboardingView(Settings& settings, OnboardingSession& session, OnboardingFlow::Links links,
                   OnboardingFlow::Options options, OnboardingViewServices services, QWidget* parent = nullptr);
    ~OnboardingView() override;

    OnboardingFlow& flow() const { return *m_flow; }
    QPlainTextEdit* practiceField() const { return m_practiceField; }
    OnboardingAudioMeter* meter() const { return m_meter; }
    std::optional<SetupGuideKind> guide() const { return m_guide; }
    bool showsLanguages() const { return m_languageSheet != nullptr; }

    // The controller changed something a card shows (its phase, the
    // recording time, its error, its microphone test).
    void controllerChanged();
    void micTestLevelChanged(float level, bool testing);
    // The account's signed-in state as it is now.
    void accountChanged(bool signedIn);
    // Rebuilds what changed; the flow and the events above call it.
    void refresh();

    void showGuide(SetupGuideKind kind);
    void showLanguages();

protected:
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What the rebuilt parts show; equal: nothing to rebuild.
    QString signature() const;
    void rebuild();
    void placeColumns();
    bool serviceReady() const;
    void focusPracticeField(int attempt);

    QWidget* header();
    QWidget* progressBar();
    QWidget* introduction();
    QWidget* introductionAddition();
    QWidget* activity();
    QWidget* footer();
    QWidget* recoveryNotice(const QString& message, const QString& action, OnboardingStep step);

    // The step cards.
    QWidget* accountCard();
    QWidget* permissionsCard();
    QWidget* permissionRow(const QString& title, const QString& detail, const QString& symbol, bool allowed,
                           const QString& actionTitle, SetupGuideKind guideKind, std::function<void()> action);
    QWidget* microphoneCard();
    QWidget* languageControl();
    QWidget* shortcutCard();
    QWidget* keyDisplay();
    QWidget* practiceInstructions();
    QWidget* practiceCard();
    void fillPracticeStatus();
    QWidget* readyCard();
    QWidget* serviceStatus();
    QWidget* helpButton(const QString& title, SetupGuideKind kind);
    void openConnectionSettings();

    OnboardingViewServices m_services;
    std::unique_ptr<OnboardingFlow> m_flow;
    bool m_signedIn = false;
    bool m_showMicrophoneChoices = false;
    // The practice field should take the focus once it is shown.
    bool m_practiceFocusPending = false;
    std::optional<SetupGuideKind> m_guide;
    // The step whose card was built last (the permissions card refreshes
    // the installed copies when it comes into view).
    std::optional<OnboardingStep> m_cardStep;
    QPointer<OnboardingSheet> m_guideSheet;
    QPointer<OnboardingSheet> m_languageSheet;
    QString m_shown;

    QVBoxLayout* m_headerSlot = nullptr;
    QScrollArea* m_scroll = nullptr;
    QBoxLayout* m_columns = nullptr;
    QVBoxLayout* m_introductionSlot = nullptr;
    QVBoxLayout* m_activitySlot = nullptr;
    QVBoxLayout* m_footerSlot = nullptr;
    // Kept across rebuilds.
    QPlainTextEdit* m_practiceField = nullptr;
    OnboardingAudioMeter* m_meter = nullptr;
    // The shortcut picker, made once: a rebuild while the user is choosing
    // a shortcut must not end the choice.
    QPointer<QWidget> m_shortcutPicker;
    // The practice card's status line, while that card is shown.
    QPointer<QWidget> m_practiceStatus;
};
