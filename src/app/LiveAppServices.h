#pragma once
// The application's real pieces behind AppServices: the status item, the
// stores, the output-volume ducker, the desktop's key store and sign-in.
#include "app/AppLaunchOptions.h"
#include "app/AppServices.h"
#include "app/login/LaunchAtLogin.h"

#include <QObject>
#include <memory>

class CorrectionLearningCoordinator;
class DeferredUserPaste;
class DictationController;
class HotkeyMonitor;
class HubWindowHost;
class LearnedTermStore;
class OnboardingWindowHost;
class Settings;
class StatusItemHost;
class SystemAudioDucker;
class TrayStatusItem;
class UsageTally;

class LiveAppServices final : public QObject, public AppServices {
    Q_OBJECT
public:
    LiveAppServices(Settings& settings, AppLaunchOptions options, QObject* parent = nullptr);
    ~LiveAppServices() override;

    DictationController& controller() { return *m_controller; }
    // The login-item facts taken before the settings first wrote anything;
    // the initial start-at-login policy is applied with them once launched.
    void setLoginSnapshot(LaunchAtLogin::StartupSnapshot snapshot) { m_loginSnapshot = snapshot; }

    // The folders a reset deletes, in order: the support folder (keys,
    // history, learned terms, usage tally, recordings, meetings), the log
    // folder and the cache folder.
    static QStringList resetFolders();

    void connectControllerToMonitor() override;
    void useMockDictation() override;
    void configureCorrectionLearning() override;
    void configureUsageTally() override;
    void installAudioDucker() override;
    void createStatusItem() override;
    void configureTriggerKeys(const std::vector<TriggerKey>& keys, bool interceptTrigger,
                              HotkeyMonitor::Handler handler) override;
    void refreshHostedService() override;
    void retryProviders() override;
    void prepareAudio() override;
    void warmUp() override;
    void showHandle() override;
    void sweepCompletedRecoveries() override;

    void setTriggerKeys(const std::vector<TriggerKey>& keys) override;
    void setInterceptTrigger(bool intercept) override;
    TriggerConnection startTriggerKeys() override;
    void stopTriggerKeys() override;
    void setTriggerActive(bool active) override;
    void cancelDeferredPaste() override;
    bool sendHotkeyToController(const HotkeyEvent& event) override;

    bool accessibilityGranted() override;
    bool microphoneAuthorized() override;
    bool hasAnyKeys() override;
    // The readiness' rule: the chosen connection can process a dictation now.
    bool connectionConfigured();
    bool quietForHandle() override;
    bool dictationBusy() override;
    bool micTesting() override;
    bool updateInstalling() override;
    bool mayQuitNow() override;

    void redrawStatusIcon() override;
    void showSettings(SettingsTab tab) override;
    void showSettingsDialog(SettingsSection section) override;
    void requestSignIn() override;
    void showOnboarding() override;
    void announceResetWaits() override;

    void handleSystemSleep() override;
    void handleSystemWake() override;

    void terminate() override;
    void endDictationWork() override;
    void restoreOutputVolume() override;
    void flushHistory() override;
    void flushUsageTally() override;
    void flushLearnedTerms() override;
    void eraseApplicationData() override;

private:
    HubWindowHost& mainWindow();
    OnboardingWindowHost& onboardingWindow();
    void refreshUpdateInteraction();
    void clearCredentials();
    void switchUsageStatistics();

    Settings& m_settings;
    const AppLaunchOptions m_options;
    std::unique_ptr<TrayStatusItem> m_statusItem;
    std::unique_ptr<StatusItemHost> m_statusHost;
    std::optional<LaunchAtLogin::StartupSnapshot> m_loginSnapshot;
    std::unique_ptr<HotkeyMonitor> m_hotkeys;
    std::unique_ptr<DeferredUserPaste> m_userPaste;
    std::shared_ptr<LearnedTermStore> m_learnedTerms;
    std::shared_ptr<CorrectionLearningCoordinator> m_learning;
    std::unique_ptr<UsageTally> m_usageTally;
    std::shared_ptr<SystemAudioDucker> m_ducker;
    std::unique_ptr<DictationController> m_controller;
    std::unique_ptr<HubWindowHost> m_mainWindow;
    std::unique_ptr<OnboardingWindowHost> m_onboarding;
};
