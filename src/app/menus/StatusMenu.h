#pragma once
// The status menu's behaviour: the snapshot it is built from each time it
// opens, the validation of its commands, and what each command does. Commands
// that start dictation work run a quarter second later (the menu has closed
// and focus is back in the user's field by then); the rest run at once. The
// application's state comes in through Inputs and the effects go out through
// Effects, so the rules are tested without a desktop. Main thread only.
#include "app/menus/MenuEntry.h"
#include "app/menus/StatusMenuModel.h"
#include "app/menus/StatusState.h"
#include "core/shared/LifetimeGuard.h"
#include "navigation/HubPage.h"

#include <QList>
#include <QObject>
#include <chrono>
#include <functional>

class Clock;

class StatusMenu final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds actionDelay{250};

    struct Inputs {
        std::function<DictationController::Phase()> phase;
        std::function<bool()> handsFree;
        std::function<bool()> hotkeyRunning;
        std::function<bool()> accessibilityGranted;
        std::function<bool()> microphoneAuthorized;
        std::function<bool()> completedSetup;
        std::function<bool()> connectionReady;
        std::function<QString()> triggerShortName;
        std::function<bool()> recoveryAvailable;
        std::function<QString()> translationLanguageNative;
        std::function<bool()> updatesConfigured;
        std::function<bool()> updateReady;
        std::function<bool()> hasDrafts;
        // A sheet attached to the main or onboarding window.
        std::function<bool()> hasSheet;
        // False in the simulation, mock and UI-test modes.
        std::function<bool()> meetingDetailsAvailable;
    };

    struct Effects {
        std::function<void()> finishDictation;
        // A synthetic tap of the trigger key, which starts hands-free dictation.
        std::function<void()> tapTrigger;
        std::function<void()> startTranslation;
        std::function<void()> cancelDictation;
        std::function<void()> recordMeetingTranscript;
        std::function<void()> showMeetingDetails;
        std::function<void()> openMeetingRecordings;
        std::function<void()> openHome;
        std::function<void()> openSettings;
        std::function<void()> openHistory;
        std::function<void()> fixPermissions;
        std::function<void(HubPage)> showHubPage;
        std::function<void()> quit;
        // The steps of Check for Updates.
        std::function<void()> bringEditsForward;
        std::function<void()> showFinishEditsAlert;
        std::function<void()> showAboutSection;
        std::function<void()> refreshUpdateInteraction;
        std::function<void()> restartToUpdate;
        std::function<void()> checkForUpdates;
    };

    StatusMenu(Inputs inputs, Effects effects, Clock& clock, QObject* parent = nullptr);

    QString statusTitle() const;
    StatusState state() const;
    QList<MenuEntry> entries() const;
    StatusMenuModel::Validation validate(MenuAction action) const;

    void perform(MenuAction action);

    bool isOpen() const { return m_open; }
    // The menu opened or closed; the update interaction is refreshed.
    void setOpen(bool open);

private:
    void later(std::function<void()> work);
    void checkForUpdates();
    void run(const std::function<void()>& effect) const;

    Inputs m_inputs;
    Effects m_effects;
    Clock& m_clock;
    bool m_open = false;
    LifetimeGuard m_lifetime;
};
