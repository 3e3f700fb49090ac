#pragma once
// What the main window and its pages are handed: the stores and routing
// state they read, the live facts they cannot ask a store for, and the
// preview state that overrides them. The controller and the learned-term
// store may be absent (previews and snapshots draw without them).
#include "hub/settings/SettingsServices.h"
#include "hub/window/PortalPreviewState.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class Clock;
class CorrectionLearningCoordinator;
class DictationController;
class History;
class InstalledCopiesMonitor;
class LearnedTermStore;
class Settings;
class UIState;

class UsageTally;

struct HubContext {
    Settings* settings = nullptr;
    UIState* ui = nullptr;
    History* history = nullptr;
    DictationController* controller = nullptr;
    LearnedTermStore* learnedTerms = nullptr;
    // The application's correction learning; none in previews and snapshots
    // (the dictionary page then works on the settings alone).
    std::weak_ptr<CorrectionLearningCoordinator> learning;
    // Null: the home page shows no insights panel.
    UsageTally* usageTally = nullptr;
    // Null: no installed-copies report (previews, tests).
    InstalledCopiesMonitor* copies = nullptr;
    // Null: the live clock. Read it through liveOrTestClock().
    Clock* clock = nullptr;
    PortalPreviewState preview;

    // Live facts of the readiness refresh and the connection banners.
    std::function<bool()> permissionsReady = [] { return true; };
    std::function<bool()> shortcutReady = [] { return true; };
    std::function<bool()> connectionConfigured = [] { return true; };
    std::function<bool()> automaticLearningAvailable = [] { return false; };
    std::function<UpdaterSnapshot()> updater = [] { return UpdaterSnapshot{}; };
    std::function<HostedServiceState()> hostedState = [] { return HostedServiceState::ready(); };
    // Checks the hosted service again; nothing waits for it.
    std::function<void()> retryHosted = [] {};
    QString installedVersion;
    // Opens the setup guide (the shell's onboarding window).
    std::function<void()> showOnboarding = [] {};
    // Where history copies go; the clipboard in the application.
    std::function<void(const QString&)> copyText;
    // Fixes "now" for relative times (snapshots); none: the wall clock.
    std::optional<QDateTime> now;
    // What the settings dialog reaches beyond the stores.
    SettingsServices settingsServices;

    QDateTime currentTime() const;
    // `clock`, else the live one.
    Clock& liveOrTestClock() const;
    bool connectionConfiguredNow() const { return preview.connectionConfiguredOr(connectionConfigured); }
};
