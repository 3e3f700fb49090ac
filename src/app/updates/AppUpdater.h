#pragma once
// The update driver between the signed-update backend and the application.
// It decides whether this build may update itself at all (from its build
// information), mirrors the backend's two automatic settings, turns every
// backend report into an operation on the staged update state, and releases
// an install and the relaunch after it only when nothing the user is doing
// can be lost. It publishes what the status menu and the settings show and
// offers the two user actions. Main thread only.
#include "app/updates/SignedUpdateBackend.h"
#include "app/updates/StagedUpdateState.h"
#include "app/updates/UpdateRelaunchGate.h"
#include "app/updates/UpdaterDelegate.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/TimerHandle.h"

#include <QJsonObject>
#include <QObject>
#include <memory>
#include <optional>

class Clock;

class AppUpdater final : public QObject, public UpdaterDelegate {
    Q_OBJECT
    Q_PROPERTY(bool isConfigured READ isConfigured NOTIFY stateChanged)
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY stateChanged)
    Q_PROPERTY(bool canRestartToUpdate READ canRestartToUpdate NOTIFY stateChanged)
    Q_PROPERTY(bool updateReady READ updateReady NOTIFY stateChanged)
    Q_PROPERTY(QString statusText READ statusText NOTIFY stateChanged)
    Q_PROPERTY(bool automaticallyChecksForUpdates READ automaticallyChecksForUpdates WRITE
                   setAutomaticallyChecksForUpdates NOTIFY automaticSettingsChanged)
    Q_PROPERTY(bool automaticallyDownloadsUpdates READ automaticallyDownloadsUpdates WRITE
                   setAutomaticallyDownloadsUpdates NOTIFY automaticSettingsChanged)
public:
    // The build-information entries of the update mechanism.
    static inline const QString feedURLKey = QStringLiteral("VorlenticUpdateFeedURL");
    static inline const QString publicKeyKey = QStringLiteral("VorlenticUpdatePublicKey");
    static inline const QString verifyBeforeExtractionKey = QStringLiteral("VorlenticUpdateVerifyBeforeExtraction");
    static inline const QString requireSignedFeedKey = QStringLiteral("VorlenticUpdateRequireSignedFeed");

    static inline const QString notConfiguredText
        = QStringLiteral("Automatic updates are not configured for this build.");

    struct Options {
        Clock* clock = nullptr;
        // The backend's settings for a valid build information.
        std::function<SignedUpdateBackend::Options(const QJsonObject& info)> backendOptions;
    };

    explicit AppUpdater(Options options, QObject* parent = nullptr);
    ~AppUpdater() override;

    // The application's driver; its backend is the real one.
    static AppUpdater& shared();

    static bool validConfiguration(const QJsonObject& info);
    static std::optional<QString> checkUnavailableReason(bool configured, bool dictationBusy, bool ready,
                                                         bool installing, bool backendCanCheck);
    static StagedUpdateState::Outcome cycleOutcome(const std::optional<UpdateError>& error);
    static QString cycleStatus(const std::optional<UpdateError>& error);
    // The bundle's short version, or "dev".
    static QString installedVersion();

    // Validates `info` and starts the backend once.
    void start(const QJsonObject& info);

    bool isConfigured() const { return m_isConfigured; }
    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    bool canRestartToUpdate() const { return m_canRestartToUpdate; }
    bool updateReady() const { return m_updateReady; }
    const std::optional<QString>& availableVersion() const { return m_availableVersion; }
    const std::optional<QString>& actionUnavailableReason() const { return m_actionUnavailableReason; }
    const QString& statusText() const { return m_statusText; }
    bool automaticallyChecksForUpdates() const { return m_automaticallyChecks; }
    bool automaticallyDownloadsUpdates() const { return m_automaticallyDownloads; }
    void setAutomaticallyChecksForUpdates(bool on);
    void setAutomaticallyDownloadsUpdates(bool on);

    bool isInstallingUpdate() const { return m_relaunchGate.installationStarted; }
    bool canRelaunchNow() const { return m_staged.canRelaunchNow(); }
    const StagedUpdateState& staged() const { return m_staged; }
    SignedUpdateBackend* backend() const { return m_backend.get(); }

    void checkForUpdates();
    void restartToUpdate();
    void setRecordingBusy(bool busy);
    void setInteractionState(bool presentationBusy, bool settingsVisible, bool settingsEditing);
    void deferAfterCancelledTermination();

    // UpdaterDelegate
    void didFindValidUpdate(const QString& version) override;
    void willDownloadUpdate(const QString& version) override;
    void didDownloadUpdate(const QString& version) override;
    bool willInstallUpdateOnQuit(const QString& version, std::function<void()> installNow) override;
    void willInstallUpdate(const QString& version) override;
    bool shouldPostponeRelaunch(const QString& version, std::function<void()> relaunch) override;
    void didAbortWithError(const UpdateError& error) override;
    void userDidCancelDownload() override;
    void didFinishUpdateCycle(const std::optional<UpdateError>& error) override;

signals:
    void stateChanged();
    void automaticSettingsChanged();

private:
    Clock::Duration now() const;
    bool backendCanCheck() const;
    void refreshState();
    void advanceInstallation();
    void queueInstallation(StagedUpdateState::InstallTicket ticket);
    void finishCycle(const std::optional<UpdateError>& error);
    void automaticSettingChanged();
    void synchronizeAutomaticSettings();
    void updateIdleTimer();
    void scheduleIdleTick();

    Options m_options;
    std::unique_ptr<SignedUpdateBackend> m_backend;
    bool m_synchronizing = false;
    UpdateRelaunchGate m_relaunchGate;
    StagedUpdateState m_staged;
    std::optional<TimerHandle> m_idleTimer;

    bool m_isConfigured = false;
    bool m_canCheckForUpdates = false;
    bool m_canRestartToUpdate = false;
    bool m_updateReady = false;
    std::optional<QString> m_availableVersion;
    std::optional<QString> m_actionUnavailableReason;
    QString m_statusText = notConfiguredText;
    bool m_automaticallyChecks = false;
    bool m_automaticallyDownloads = false;
    LifetimeGuard m_lifetime;
};
