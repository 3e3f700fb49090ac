#pragma once
// The content of the "Record a meeting" window: the user chooses the
// microphone only, or the microphone and one meeting application (then
// transcribed with speaker labels by the relay), whether three presses of Fn
// start a meeting, and presses "Start recording". Whether the signed-in
// account may use speaker labels is asked when the view is made; an answer
// that takes more than 5 seconds counts as no. Without an account it offers
// the sign-in.
#include "core/async/CancellationSource.h"
#include "core/time/TimerHandle.h"
#include "meeting/transcript/MeetingAudioSource.h"

#include <QCoro/QCoroTask>
#include <QWidget>
#include <chrono>
#include <functional>
#include <optional>
#include <vector>

class Clock;
class MeetingCheckbox;
class MeetingSourceRow;
class PortalPill;
class PortalText;
class QVBoxLayout;

class MeetingRecordingSetupView : public QWidget {
public:
    static constexpr std::chrono::seconds availabilityTimeLimit{5};
    static constexpr int minimumWidth = 430;
    static constexpr int idealWidth = 470;

    struct Options {
        std::optional<MeetingAppSource> currentApp;
        std::vector<MeetingAppSource> apps;
        // The signed-in account's e-mail; "" when nobody is signed in.
        QString account;
        bool requiresSignIn = false;
        bool tripleTapEnabled = false;
        bool tripleTapAvailable = false;
        std::optional<QString> error;
        // Empty: no Cancel button and no Escape.
        std::function<void()> onCancel;
        std::function<void()> onSignIn;
        // (source, triple press wanted, speaker labels used).
        std::function<void(const MeetingAudioSource&, bool, bool)> onStart;
    };
    using SpeakerReady = std::function<QCoro::Task<bool>(QString account, CancellationToken cancel)>;

    MeetingRecordingSetupView(Options options, SpeakerReady speakerReady, Clock& clock, QWidget* parent = nullptr);
    ~MeetingRecordingSetupView() override;

    // The current application first, then the others, each id once.
    std::vector<MeetingAppSource> availableApps() const;
    std::vector<MeetingAppSource> otherApps() const;
    // The owner's list of applications changed.
    void setApps(std::vector<MeetingAppSource> apps);

    const MeetingAudioSource& selection() const { return m_selection; }
    void select(const MeetingAudioSource& source);
    const std::optional<bool>& speakerLabelsAvailable() const { return m_speakerLabelsAvailable; }
    bool wantsEnglishSpeakerLabels() const { return m_wantsEnglishSpeakerLabels; }
    void setWantsEnglishSpeakerLabels(bool wants);
    bool tripleTapEnabled() const { return m_tripleTapEnabled; }
    void setTripleTapEnabled(bool enabled);
    // The explanation line shown now; empty when none is.
    QString explanation() const;
    bool startEnabled() const;
    // What the Start button does.
    void start();

    PortalPill* startButton() const { return m_start; }
    PortalPill* cancelButton() const { return m_cancel; }
    PortalPill* signInButton() const { return m_signIn; }
    // The menu button that chooses another application; null when none is offered.
    PortalPill* appMenuButton() const { return m_appMenu; }
    std::vector<MeetingSourceRow*> sourceRows() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void askAvailability();
    void setAvailability(bool available);
    void rebuild();
    QWidget* sources();

    Options m_options;
    SpeakerReady m_speakerReady;
    Clock& m_clock;
    MeetingAudioSource m_selection = MeetingAudioSource::microphoneOnly();
    bool m_tripleTapEnabled;
    std::optional<bool> m_speakerLabelsAvailable;
    bool m_wantsEnglishSpeakerLabels = false;
    CancellationSource m_availability;
    TimerHandle m_timeLimit;

    QVBoxLayout* m_layout;
    PortalPill* m_start = nullptr;
    PortalPill* m_cancel = nullptr;
    PortalPill* m_signIn = nullptr;
    PortalPill* m_appMenu = nullptr;
    std::vector<MeetingSourceRow*> m_rows;
};
