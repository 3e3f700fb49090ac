#pragma once
// The application: starts the long-lived pieces in a fixed order, reacts to
// the settings, the controller, the system and the window requests, keeps
// the trigger-key monitor connected (a retry every two seconds for the life
// of the process, so a permission granted later takes effect without a
// restart), and at quit runs one ordered shutdown, followed by the erase
// when the user asked for a reset. What it drives is behind AppServices.
// Main thread only.
#include "app/AppLaunchOptions.h"
#include "app/AppServices.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"

#include <QObject>
#include <QVariantMap>
#include <optional>

class Settings;

class AppDelegate final : public QObject {
    Q_OBJECT
public:
    static constexpr std::chrono::seconds connectionRetryInterval{2};

    AppDelegate(Settings& settings, AppServices& services, AppLaunchOptions options, Clock& clock,
                QObject* parent = nullptr);
    ~AppDelegate() override;

    const AppLaunchOptions& options() const { return m_options; }
    bool resettingApp() const { return m_resettingApp; }
    bool resetPending() const { return m_resetPending; }
    std::optional<AppServices::TriggerConnection> lastTriggerConnection() const { return m_lastTriggerConnection; }

    // The start-up sequence; runs once, when the event loop has started.
    void finishLaunching();

    // The trigger keys in force: the chosen key, then the secondary one when
    // it is set and differs.
    static std::vector<TriggerKey> triggerKeys(const Settings& settings);

    // Quit: asks the gate, then ends the event loop; false when the gate
    // refuses (an update installs that may not relaunch yet).
    bool requestQuit();
    // The ordered shutdown (and the erase after a reset request); runs once,
    // when the event loop has ended.
    void willTerminate();

    // Asks the monitor to start or confirm, and acts only when its state
    // changed.
    void refreshHotkeyConnection();

    // Every trigger-key event: onboarding sees it first, the controller
    // only when onboarding declines it.
    bool routeHotkey(const HotkeyEvent& event);

    // The simulation's dictation: the trigger goes down this long after
    // start-up and comes up this long after that.
    static constexpr std::chrono::milliseconds simulatedPressDelay{3000};
    static constexpr std::chrono::milliseconds simulatedHoldDuration{2500};

public slots:
    // Reactions to the controller, the system and the window requests.
    void controllerPhaseChanged();
    void busyStateChanged();
    void applicationBecameActive();
    void systemWillSleep();
    void systemDidWake();
    void applicationActivated();
    // Another desktop shown or the session left: a held-back paste is dropped.
    void workspaceChanged();
    void openSettingsRequested(const QVariantMap& userInfo);
    void showOnboardingRequested();
    // A confirmed "Reset app": quits and erases at once when nothing runs;
    // while a dictation, microphone test or update runs it waits, says so,
    // and goes ahead as soon as they have ended.
    void resetRequested();

private:
    void subscribeToSettings();
    void subscribeToWindowRequests();
    void startHotkeyWhenAllowed();
    void scheduleConnectionRetry();
    void routeFirstWindow();
    void scheduleSimulatedDictation();
    void triggerKeysChanged();
    bool busyForReset();
    void runPendingReset();

    Settings& m_settings;
    AppServices& m_services;
    const AppLaunchOptions m_options;
    Clock& m_clock;
    bool m_launched = false;
    bool m_terminated = false;
    bool m_resettingApp = false;
    bool m_resetPending = false;
    std::optional<AppServices::TriggerConnection> m_lastTriggerConnection;
    std::optional<TimerHandle> m_connectionTimer;
    std::vector<TimerHandle> m_simulationTimers;
    LifetimeGuard m_lifetime;
};
