#pragma once
// What the application delegate drives: the dictation controller, the
// trigger-key monitor, the stores, the status item and the windows. The
// delegate decides when and in which order; these do the work. The live
// implementation is LiveAppServices; tests record the calls.
#include "navigation/SettingsSection.h"
#include "navigation/SettingsTab.h"
#include "product/TriggerKey.h"
#include "trigger/HotkeyMonitor.h"

#include <vector>

class AppServices {
public:
    // The trigger-key monitor's state after a start attempt.
    using TriggerConnection = HotkeyMonitor::ConnectionStatus;

    virtual ~AppServices() = default;

    // Start-up, in the order the delegate calls them.
    virtual void connectControllerToMonitor() = 0;
    virtual void useMockDictation() = 0;
    virtual void configureCorrectionLearning() = 0;
    virtual void configureUsageTally() = 0;
    virtual void installAudioDucker() = 0;
    virtual void createStatusItem() = 0;
    // `handler` gets every trigger-key event the monitor delivers.
    virtual void configureTriggerKeys(const std::vector<TriggerKey>& keys, bool interceptTrigger,
                                      HotkeyMonitor::Handler handler)
        = 0;
    virtual void refreshHostedService() = 0;
    // Drops the warm transcription connection and warms up again at once.
    virtual void retryProviders() = 0;
    virtual void prepareAudio() = 0;
    virtual void warmUp() = 0;
    virtual void showHandle() = 0;
    virtual void sweepCompletedRecoveries() = 0;

    // The trigger keys.
    virtual void setTriggerKeys(const std::vector<TriggerKey>& keys) = 0;
    virtual void setInterceptTrigger(bool intercept) = 0;
    // Starts the monitor or confirms it runs; cheap when it already does.
    virtual TriggerConnection startTriggerKeys() = 0;
    virtual void stopTriggerKeys() = 0;
    virtual void setTriggerActive(bool active) = 0;
    virtual void cancelDeferredPaste() = 0;
    // The controller's answer to a trigger-key event: whether it took it.
    virtual bool sendHotkeyToController(const HotkeyEvent& event) = 0;

    // What the decisions read.
    virtual bool accessibilityGranted() = 0;
    virtual bool microphoneAuthorized() = 0;
    virtual bool hasAnyKeys() = 0;
    // Idle, no microphone test and no card on the overlay.
    virtual bool quietForHandle() = 0;
    virtual bool dictationBusy() = 0;
    virtual bool micTesting() = 0;
    virtual bool updateInstalling() = 0;
    // False while an update installs that may not relaunch yet.
    virtual bool mayQuitNow() = 0;

    // The status item and the windows.
    virtual void redrawStatusIcon() = 0;
    virtual void showSettings(SettingsTab tab) = 0;
    virtual void showSettingsDialog(SettingsSection section) = 0;
    virtual void requestSignIn() = 0;
    virtual void showOnboarding() = 0;
    // Tells the user a reset waits for the running dictation, microphone
    // test or update to end.
    virtual void announceResetWaits() = 0;

    // System events.
    virtual void handleSystemSleep() = 0;
    virtual void handleSystemWake() = 0;

    // Quit: `terminate` ends the event loop; the rest is the ordered
    // shutdown and the erase.
    virtual void terminate() = 0;
    virtual void endDictationWork() = 0;
    virtual void restoreOutputVolume() = 0;
    virtual void flushHistory() = 0;
    virtual void flushUsageTally() = 0;
    virtual void flushLearnedTerms() = 0;
    virtual void eraseApplicationData() = 0;
};
