#include "app/updates/AppUpdater.h"

#include "app/updates/UpdateSignature.h"
#include "core/io/AppBundle.h"
#include "core/io/OsPlaces.h"
#include "core/queue/SerialQueue.h"
#include "core/store/JsonFileDefaults.h"
#include "core/time/Clock.h"
#include "core/time/LiveClock.h"
#include "net/HttpSession.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTimer>
#include <QUrl>

namespace {

constexpr auto idleTick = std::chrono::seconds(1);

// Hosts that never serve a published release: loopback, the special-use
// names and the three reserved example domains.
bool reservedHost(const QString& host)
{
    static const QStringList exact{QStringLiteral("localhost"),   QStringLiteral("127.0.0.1"),
                                   QStringLiteral("::1"),         QStringLiteral("example.com"),
                                   QStringLiteral("example.org"), QStringLiteral("example.net")};
    static const QStringList suffixes{QStringLiteral(".localhost"), QStringLiteral(".local"),
                                      QStringLiteral(".invalid"), QStringLiteral(".test"), QStringLiteral(".example")};
    if (exact.contains(host))
        return true;
    for (const QString& suffix : suffixes) {
        if (host.endsWith(suffix))
            return true;
    }
    return false;
}

// Starts the new executable once the event loop has ended, so the two copies
// never run side by side, then quits through the normal shutdown.
void relaunchAfterQuit(const QString& executable)
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, qApp,
                     [executable] { QProcess::startDetached(executable, QCoreApplication::arguments().mid(1)); });
    QCoreApplication::quit();
}

SignedUpdateBackend::Options liveBackendOptions(const QJsonObject& info)
{
    SignedUpdateBackend::Options options;
    options.feedURL = QUrl(info.value(AppUpdater::feedURLKey).toString());
    options.publicKey = QByteArray::fromBase64(info.value(AppUpdater::publicKeyKey).toString().toLatin1());
    options.installedVersion = AppUpdater::installedVersion();
    options.executablePath = AppBundle::shared().executablePath;
    options.stagingDirectory = OsPlaces::cacheDirectory() + QStringLiteral("/Updates");
    // Release files are often served from another host than the feed; the
    // signature, not the origin, is what is trusted, and https is kept.
    options.transport = std::make_shared<HttpSession>(
        std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.updates-network")), 2,
        QNetworkRequest::NoLessSafeRedirectPolicy);
    options.defaults = JsonFileDefaults::shared().get();
    options.relaunch = &relaunchAfterQuit;
    return options;
}

}

AppUpdater::AppUpdater(Options options, QObject* parent)
    : QObject(parent)
    , m_options(std::move(options))
{
    if (!m_options.clock)
        m_options.clock = &LiveClock::shared();
    if (!m_options.backendOptions)
        m_options.backendOptions = &liveBackendOptions;
}

AppUpdater::~AppUpdater()
{
    if (m_idleTimer)
        m_idleTimer->cancel();
}

AppUpdater& AppUpdater::shared()
{
    static auto* updater = new AppUpdater(Options{});
    return *updater;
}

QString AppUpdater::installedVersion()
{
    return AppBundle::shared().shortVersion();
}

bool AppUpdater::validConfiguration(const QJsonObject& info)
{
    const QJsonValue feed = info.value(feedURLKey);
    if (!feed.isString())
        return false;
    const QUrl url(feed.toString(), QUrl::StrictMode);
    if (!url.isValid())
        return false;
    if (url.scheme().toLower() != QStringLiteral("https"))
        return false;
    if (url.host().isEmpty() || !url.userName().isEmpty() || !url.password().isEmpty() || url.hasQuery()
        || url.hasFragment())
        return false;
    const QJsonValue key = info.value(publicKeyKey);
    if (!key.isString())
        return false;
    const auto decoded
        = QByteArray::fromBase64Encoding(key.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.size() != UpdateSignature::publicKeyBytes)
        return false;
    if (info.value(verifyBeforeExtractionKey) != QJsonValue(true)
        || info.value(requireSignedFeedKey) != QJsonValue(true))
        return false;
    return !reservedHost(url.host().toLower());
}

std::optional<QString> AppUpdater::checkUnavailableReason(bool configured, bool dictationBusy, bool ready,
                                                          bool installing, bool backendCanCheck)
{
    if (!configured)
        return QStringLiteral("Install the latest published app to enable updates.");
    if (dictationBusy)
        return QStringLiteral("Finish your dictation or microphone check before checking for updates.");
    if (ready)
        return std::nullopt;
    if (installing)
        return QStringLiteral("The update is being installed. Your app will reopen when it is ready.");
    if (backendCanCheck)
        return std::nullopt;
    return QStringLiteral(
        "An update check or download is already in progress. Wait for it to finish, or use the open update window.");
}

StagedUpdateState::Outcome AppUpdater::cycleOutcome(const std::optional<UpdateError>& error)
{
    if (!error)
        return StagedUpdateState::Outcome::completed;
    if (error->codeValue() == UpdateError::Code::noUpdate)
        return StagedUpdateState::Outcome::upToDate;
    if (error->codeValue() == UpdateError::Code::installationCanceled)
        return StagedUpdateState::Outcome::cancelled;
    return StagedUpdateState::Outcome::failed;
}

QString AppUpdater::cycleStatus(const std::optional<UpdateError>& error)
{
    switch (cycleOutcome(error)) {
    case StagedUpdateState::Outcome::completed:
        return QStringLiteral("Update check completed.");
    case StagedUpdateState::Outcome::upToDate:
        return QStringLiteral("You're up to date.");
    case StagedUpdateState::Outcome::cancelled:
        return QStringLiteral("Update installation canceled.");
    case StagedUpdateState::Outcome::failed:
        break;
    }
    return QStringLiteral("The update check did not complete. You can try again later.");
}

Clock::Duration AppUpdater::now() const
{
    return m_options.clock->uptime();
}

void AppUpdater::start(const QJsonObject& info)
{
    if (m_backend)
        return;
    if (!validConfiguration(info)) {
        m_statusText = QStringLiteral(
            "Automatic updates are not configured for this build. Install a published release to receive them.");
        emit stateChanged();
        return;
    }
    auto options = m_options.backendOptions(info);
    if (!options.clock)
        options.clock = m_options.clock;
    m_backend = std::make_unique<SignedUpdateBackend>(std::move(options), *this);
    try {
        m_backend->start();
    } catch (const UpdateError&) {
        m_backend.reset();
        m_isConfigured = false;
        m_statusText = QStringLiteral("Automatic updates could not start. Reinstall the latest published release.");
        emit stateChanged();
        return;
    }
    m_isConfigured = true;
    connect(m_backend.get(), &SignedUpdateBackend::canCheckForUpdatesChanged, this, &AppUpdater::refreshState);
    connect(m_backend.get(), &SignedUpdateBackend::automaticallyChecksForUpdatesChanged, this,
            &AppUpdater::synchronizeAutomaticSettings);
    connect(m_backend.get(), &SignedUpdateBackend::automaticallyDownloadsUpdatesChanged, this,
            &AppUpdater::synchronizeAutomaticSettings);
    synchronizeAutomaticSettings();
    refreshState();
}

// A setting changed in the backend is copied without being written back.
void AppUpdater::synchronizeAutomaticSettings()
{
    if (!m_backend)
        return;
    m_synchronizing = true;
    setAutomaticallyChecksForUpdates(m_backend->automaticallyChecksForUpdates());
    setAutomaticallyDownloadsUpdates(m_backend->automaticallyDownloadsUpdates());
    m_synchronizing = false;
}

void AppUpdater::setAutomaticallyChecksForUpdates(bool on)
{
    const bool changed = on != m_automaticallyChecks;
    m_automaticallyChecks = on;
    if (changed)
        emit automaticSettingsChanged();
    if (!m_synchronizing && m_backend)
        m_backend->setAutomaticallyChecksForUpdates(on);
    automaticSettingChanged();
}

void AppUpdater::setAutomaticallyDownloadsUpdates(bool on)
{
    const bool changed = on != m_automaticallyDownloads;
    m_automaticallyDownloads = on;
    if (changed)
        emit automaticSettingsChanged();
    if (!m_synchronizing && m_backend)
        m_backend->setAutomaticallyDownloadsUpdates(on);
    automaticSettingChanged();
}

void AppUpdater::automaticSettingChanged()
{
    m_staged.setAutomaticInstallEnabled(m_automaticallyChecks && m_automaticallyDownloads, now());
    advanceInstallation();
}

bool AppUpdater::backendCanCheck() const
{
    return m_backend && m_backend->canCheckForUpdates();
}

void AppUpdater::refreshState()
{
    const bool canCheck = backendCanCheck();
    m_canCheckForUpdates = m_isConfigured && !m_staged.dictationBusy && !m_staged.hasStagedInstall()
        && !m_relaunchGate.installationStarted && canCheck;
    m_canRestartToUpdate = m_isConfigured && !m_staged.queued
        && (m_staged.canRestart()
            || (m_staged.inFlight && m_relaunchGate.hasPendingInstall() && !m_staged.hasProtectedWork()));
    m_updateReady = m_staged.hasStagedInstall() || m_relaunchGate.hasPendingInstall();
    m_availableVersion = m_staged.version;
    m_actionUnavailableReason = checkUnavailableReason(m_isConfigured, m_staged.dictationBusy, m_updateReady,
                                                       m_relaunchGate.installationStarted, canCheck);
    if (m_isConfigured) {
        if (m_relaunchGate.hasPendingInstall())
            m_statusText = m_staged.versionPrefix(true)
                + QStringLiteral(" is ready. Restart is waiting until your work is finished.");
        else
            m_statusText = m_staged.statusText();
        if (m_staged.phase == StagedUpdateState::Phase::upToDate)
            m_statusText
                = QStringLiteral("You're up to date. Version ") + installedVersion() + QStringLiteral(" is installed.");
    }
    updateIdleTimer();
    emit stateChanged();
}

// The tick is what lets the idle delay elapse without any other event; it
// runs only while something waits to be installed or relaunched.
void AppUpdater::updateIdleTimer()
{
    const bool needed = m_staged.hasStagedInstall() || m_relaunchGate.hasPendingInstall();
    if (needed && !m_idleTimer) {
        scheduleIdleTick();
    } else if (!needed && m_idleTimer) {
        m_idleTimer->cancel();
        m_idleTimer.reset();
    }
}

void AppUpdater::scheduleIdleTick()
{
    m_idleTimer = m_options.clock->schedule(idleTick, [this, alive = m_lifetime.watch()] {
        if (!alive.alive())
            return;
        m_idleTimer.reset();
        scheduleIdleTick();
        advanceInstallation();
    });
}

void AppUpdater::checkForUpdates()
{
    refreshState();
    if (!m_isConfigured || !m_canCheckForUpdates)
        return;
    m_staged.beginCheck();
    refreshState();
    m_backend->checkForUpdates();
}

void AppUpdater::restartToUpdate()
{
    if (!m_isConfigured)
        return;
    if (!m_relaunchGate.hasPendingInstall()) {
        if (const auto ticket = m_staged.takeInstallation(now(), true))
            queueInstallation(*ticket);
        else
            refreshState();
        return;
    }
    if (m_staged.requestExplicitRelaunch())
        advanceInstallation();
}

void AppUpdater::advanceInstallation()
{
    m_relaunchGate.recordingBusy = !m_staged.canResumeRelaunch(now());
    if (!m_relaunchGate.recordingBusy && m_relaunchGate.pending) {
        if (auto install = m_relaunchGate.takeReadyInstall()) {
            QTimer::singleShot(0, this, [this, install = std::move(*install)] {
                m_relaunchGate.recordingBusy = !m_staged.canResumeRelaunch(now());
                const auto relaunch = m_relaunchGate.prepareQueuedInstall(install);
                refreshState();
                if (relaunch)
                    relaunch();
            });
        }
    } else if (!m_relaunchGate.hasPendingInstall()) {
        if (const auto ticket = m_staged.takeInstallation(now(), false))
            queueInstallation(*ticket);
    }
    refreshState();
}

void AppUpdater::queueInstallation(StagedUpdateState::InstallTicket ticket)
{
    refreshState();
    QTimer::singleShot(0, this, [this, ticket] {
        const auto install = m_staged.prepareInstallation(ticket, now());
        if (install) {
            m_relaunchGate.markInstallationStarted();
            refreshState();
            install();
        } else {
            refreshState();
        }
    });
}

void AppUpdater::setRecordingBusy(bool busy)
{
    m_staged.setContext(busy, m_staged.presentationBusy, m_staged.settingsVisible, m_staged.settingsEditing, now());
    advanceInstallation();
}

void AppUpdater::setInteractionState(bool presentationBusy, bool settingsVisible, bool settingsEditing)
{
    m_staged.setContext(m_staged.dictationBusy, presentationBusy, settingsVisible, settingsEditing, now());
    advanceInstallation();
}

void AppUpdater::deferAfterCancelledTermination()
{
    m_relaunchGate.cancel();
    m_staged.terminationCancelled(now());
    advanceInstallation();
}

void AppUpdater::didFindValidUpdate(const QString& version)
{
    m_staged.found(version);
    refreshState();
}

void AppUpdater::willDownloadUpdate(const QString& version)
{
    m_staged.downloading(version);
    refreshState();
}

void AppUpdater::didDownloadUpdate(const QString& version)
{
    m_staged.downloaded(version);
    refreshState();
}

bool AppUpdater::willInstallUpdateOnQuit(const QString& version, std::function<void()> installNow)
{
    m_staged.stage(version, now(), std::move(installNow));
    advanceInstallation();
    return true;
}

void AppUpdater::willInstallUpdate(const QString& version)
{
    m_staged.willInstall(version);
    m_relaunchGate.markInstallationStarted();
    refreshState();
}

bool AppUpdater::shouldPostponeRelaunch(const QString& version, std::function<void()> relaunch)
{
    m_staged.willInstall(version);
    m_relaunchGate.recordingBusy = !m_staged.canResumeRelaunch(now());
    const bool held = m_relaunchGate.postponeIfBusy(std::move(relaunch));
    if (held)
        refreshState();
    return held;
}

void AppUpdater::didAbortWithError(const UpdateError& error)
{
    m_relaunchGate.cancel();
    m_staged.finish(cycleOutcome(error), error.userText());
    refreshState();
}

void AppUpdater::userDidCancelDownload()
{
    m_relaunchGate.cancel();
    m_staged.finish(StagedUpdateState::Outcome::cancelled, std::nullopt);
    refreshState();
}

void AppUpdater::didFinishUpdateCycle(const std::optional<UpdateError>& error)
{
    finishCycle(error);
}

void AppUpdater::finishCycle(const std::optional<UpdateError>& error)
{
    if (error) {
        m_relaunchGate.cancel();
        m_staged.finish(cycleOutcome(error), error->userText());
    } else {
        m_staged.finish(StagedUpdateState::Outcome::completed, std::nullopt);
    }
    refreshState();
}
