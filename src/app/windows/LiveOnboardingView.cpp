#include "app/windows/LiveOnboardingView.h"

#include "app/LiveConnectionServices.h"
#include "hub/settings/connection/ConnectionSettings.h"

#include "account/HostedService.h"
#include "account/TalvenoraAccount.h"
#include "audio/AudioDevices.h"
#include "controller/DictationController.h"
#include "core/io/ProcessContext.h"
#include "hub/onboarding/OnboardingView.h"
#include "hub/settings/SettingsServices.h"
#include "hub/shortcut/ShortcutPicker.h"
#include "navigation/SettingsTab.h"
#include "navigation/WindowNotifications.h"
#include "onboarding/OnboardingSession.h"
#include "product/MicPreference.h"
#include "product/copies/InstalledCopiesMonitor.h"
#include "trigger/HotkeyMonitor.h"

#include <QPointer>

namespace LiveOnboardingView {

namespace {

OnboardingFlow::DictationPhase phaseOf(DictationController::Phase phase)
{
    switch (phase) {
    case DictationController::Phase::idle:
        return OnboardingFlow::DictationPhase::idle;
    case DictationController::Phase::recording:
        return OnboardingFlow::DictationPhase::recording;
    case DictationController::Phase::finishing:
        return OnboardingFlow::DictationPhase::finishing;
    case DictationController::Phase::processing:
        return OnboardingFlow::DictationPhase::processing;
    }
    return OnboardingFlow::DictationPhase::idle;
}

}

OnboardingFlow::Links flowLinks(DictationController& controller, std::function<bool()> listenerRunning,
                                std::function<void()> startListener, std::function<void()> finish)
{
    OnboardingFlow::Links links;
    DictationController* dictation = &controller;
    links.phase = [dictation] { return phaseOf(dictation->phase()); };
    links.micTesting = [dictation] { return dictation->micTesting(); };
    links.startMicTest = [dictation] { dictation->startMicTest(); };
    links.stopMicTest = [dictation] { dictation->stopMicTest(); };
    links.cancelDictation = [dictation](const QString& reason) { dictation->cancel(reason, false); };
    links.successfulInsertionCount = [dictation] { return dictation->successfulInsertionCount(); };
    links.lastInserted = [dictation] { return dictation->lastInserted(); };
    links.finishingInBackground = [dictation] { return dictation->finishingInBackground(); };
    links.accountChanging = [dictation] { return dictation->accountChanging(); };
    links.microphoneStatus = [] { return Permissions::microphoneStatus(); };
    links.accessibilityGranted = [] { return Permissions::accessibilityGranted(); };
    links.listenerRunning = std::move(listenerRunning);
    links.startListener = std::move(startListener);
    links.inputDevice = [](MicPreference preference) {
        return preference == MicPreference::builtIn ? AudioDevices::builtInInputDeviceID()
                                                    : AudioDevices::defaultInputDeviceID();
    };
    links.finish = std::move(finish);
    return links;
}

void connectController(OnboardingView& shown, DictationController& controller)
{
    OnboardingView* view = &shown;
    DictationController* dictation = &controller;
    QObject::connect(&controller, &DictationController::phaseChanged, view, [view, dictation] {
        view->flow().phaseChanged(phaseOf(dictation->phase()));
        view->controllerChanged();
    });
    QObject::connect(&controller, &DictationController::micTestLevelChanged, view, [view, dictation] {
        view->micTestLevelChanged(dictation->micTestLevel(), dictation->micTesting());
    });
    for (auto signal :
         {&DictationController::successfulInsertionCountChanged, &DictationController::lastInsertedChanged})
        QObject::connect(&controller, signal, view, [view] { view->flow().updatePracticeSuccess(); });
    for (auto signal : {&DictationController::micTestingChanged, &DictationController::recordingSecondsChanged,
                        &DictationController::lastErrorChanged, &DictationController::accountChangingChanged})
        QObject::connect(&controller, signal, view, [view] { view->controllerChanged(); });
}

QWidget* make(DictationController& controller, HotkeyMonitor& hotkeys, Settings& settings,
              const SettingsServices& settingsServices, std::function<bool()> connectionConfigured,
              std::function<void()> finish)
{
    DictationController* dictation = &controller;
    OnboardingViewServices services;
    services.micTestLevel = [dictation] { return dictation->micTestLevel(); };
    services.recordingSeconds = [dictation] { return dictation->recordingSeconds(); };
    services.lastError = [dictation] { return dictation->lastError(); };
    services.connectionConfigured = std::move(connectionConfigured);
    services.hostedState = [] { return HostedService::shared().state(); };
    services.refreshHosted = [] {
        // The state publishes the outcome; nothing waits for it here.
        [[maybe_unused]] auto refreshing = HostedService::shared().refresh();
    };
    services.hostedAddressKnown = [] { return HostedService::baseURL().has_value(); };
    services.requestMicrophone = [](std::function<void()> done) {
        Permissions::requestMicrophone([done = std::move(done)](bool) { done(); });
    };
    services.requestAccessibility = [] { Permissions::requestAccessibility(); };
    services.requestInputMonitoring = [] { Permissions::requestInputMonitoring(); };
    services.openPane = [](Permissions::Pane pane) { Permissions::open(pane); };
    services.reconnectListener = [monitor = &hotkeys] { monitor->reconnect(); };
    services.openConnectionSettings = [] {
        WindowNotifications::shared().postOpenSettings(
            {{WindowNotifications::tabKey, rawValue(SettingsTab::advanced)}});
    };
    services.otherCopies = [] {
        const auto& report = InstalledCopiesMonitor::shared().report();
        return report ? report->others : QList<InstalledCopy>();
    };
    services.refreshInstalledCopies = settingsServices.refreshInstalledCopies;
    services.installedCopiesNotice = settingsServices.installedCopiesNotice;
    // The account step's card: the connection settings in their card layout,
    // without the connection choice.
    services.connectionCard = [&settings, dictation]() -> QWidget* {
        return new ConnectionSettings(LiveConnectionServices::make(settings, dictation), false, ConnectionLayout::card);
    };
    services.shortcutPicker = [&settings, dictation, monitor = &hotkeys]() -> QWidget* {
        return new ShortcutPicker(settings, dictation, monitor);
    };
    services.languagePicker = settingsServices.languagePicker;

    HotkeyMonitor* monitor = &hotkeys;
    auto* view = new OnboardingView(
        settings, OnboardingSession::shared(),
        flowLinks(
            controller, [monitor] { return monitor->isRunning(); }, [monitor] { monitor->start(); }, std::move(finish)),
        OnboardingFlow::optionsFromArguments(ProcessContext::arguments()), services);
    connectController(*view, controller);
    TalvenoraAccount& account = TalvenoraAccount::shared();
    view->accountChanged(account.signedIn());
    QObject::connect(&account, &TalvenoraAccount::signedInChanged, view,
                     [view](bool signedIn) { view->accountChanged(signedIn); });
    QObject::connect(&HostedService::shared(), &HostedService::stateChanged, view, [view] { view->refresh(); });
    QObject::connect(&InstalledCopiesMonitor::shared(), &InstalledCopiesMonitor::reportChanged, view,
                     [view] { view->refresh(); });
    return view;
}

}
