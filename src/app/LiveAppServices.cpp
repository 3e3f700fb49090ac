#include "app/LiveAppServices.h"

#include "account/HostedService.h"
#include "account/TalvenoraAccount.h"
#include "account/TalvenoraCredentialStore.h"
#include "app/AppReset.h"
#include "app/TrayStatusItem.h"
#include "audio/SystemAudioDucker.h"
#include "core/error/AppError.h"
#include "core/io/OsPlaces.h"
#include "core/log/Log.h"
#include "core/store/JsonFileDefaults.h"
#include "learning/store/LearnedTermStore.h"
#include "platform/AudioInputSystem.h"
#include "product/Keychain.h"
#include "product/L10n.h"
#include "product/STTEngine.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"

#include <QCoreApplication>
#include <QMessageBox>

LiveAppServices::LiveAppServices(Settings& settings, AppLaunchOptions options, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_options(std::move(options))
    , m_statusItem(std::make_unique<TrayStatusItem>())
{
}

LiveAppServices::~LiveAppServices() = default;

QStringList LiveAppServices::resetFolders()
{
    return {Keychain::directory(), Log::directoryPath(), OsPlaces::cacheDirectory()};
}

void LiveAppServices::connectControllerToMonitor()
{
}

void LiveAppServices::useMockDictation()
{
}

void LiveAppServices::configureCorrectionLearning()
{
    m_learnedTerms = LearnedTermStore::shared();
}

void LiveAppServices::configureUsageTally()
{
}

void LiveAppServices::installAudioDucker()
{
    m_ducker = std::make_unique<SystemAudioDucker>(JsonFileDefaults::shared(),
                                                   [] { return Settings::shared().lowerOtherAudio(); });
    m_ducker->recoverAfterUnexpectedExit();
}

void LiveAppServices::createStatusItem()
{
    m_statusItem->create();
}

void LiveAppServices::configureTriggerKeys(const std::vector<TriggerKey>&, bool)
{
}

void LiveAppServices::refreshHostedService()
{
    // The refresh publishes its own outcome; nobody waits for it here.
    [[maybe_unused]] auto refreshing = HostedService::shared().refresh();
}

void LiveAppServices::retryProviders()
{
}

void LiveAppServices::prepareAudio()
{
}

void LiveAppServices::warmUp()
{
}

void LiveAppServices::showHandle()
{
}

void LiveAppServices::sweepCompletedRecoveries()
{
}

void LiveAppServices::setTriggerKeys(const std::vector<TriggerKey>&)
{
}

void LiveAppServices::setInterceptTrigger(bool)
{
}

AppServices::TriggerConnection LiveAppServices::startTriggerKeys()
{
    return TriggerConnection::unavailable;
}

void LiveAppServices::stopTriggerKeys()
{
}

void LiveAppServices::setTriggerActive(bool)
{
}

void LiveAppServices::cancelDeferredPaste()
{
}

bool LiveAppServices::accessibilityGranted()
{
    return false;
}

bool LiveAppServices::microphoneAuthorized()
{
    return AudioInputSystem::shared()->microphoneStatus() == AudioInputSystem::MicrophoneStatus::authorised;
}

bool LiveAppServices::hasAnyKeys()
{
    if (m_settings.usesTalvenoraAccount())
        return TalvenoraAccount::shared().signedIn();
    if (m_settings.usesHostedService())
        return HostedService::baseURL().has_value();
    return Keychain::shared().apiKey(keychainAccount(m_settings.sttEngine())).has_value();
}

bool LiveAppServices::quietForHandle()
{
    return true;
}

bool LiveAppServices::dictationBusy()
{
    return false;
}

bool LiveAppServices::micTesting()
{
    return false;
}

bool LiveAppServices::updateInstalling()
{
    return false;
}

bool LiveAppServices::mayQuitNow()
{
    return true;
}

void LiveAppServices::redrawStatusIcon()
{
}

void LiveAppServices::showSettings(SettingsTab)
{
}

void LiveAppServices::showSettingsDialog(SettingsSection)
{
}

void LiveAppServices::requestSignIn()
{
    TalvenoraAccount::shared().signInRequests().request();
}

void LiveAppServices::showOnboarding()
{
}

void LiveAppServices::announceResetWaits()
{
    const QString title = L10n::show(SharedProduct::Copy::resetTitle);
    const QString body = L10n::show(QStringLiteral(
        "Reset waits until the current dictation, microphone test or update has finished. Quive then quits and "
        "erases its data."));
    if (m_statusItem->isShown()) {
        m_statusItem->showMessage(title, body);
        return;
    }
    auto* box = new QMessageBox(QMessageBox::Information, title, body);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

void LiveAppServices::handleSystemSleep()
{
}

void LiveAppServices::handleSystemWake()
{
}

void LiveAppServices::terminate()
{
    QCoreApplication::quit();
}

void LiveAppServices::endDictationWork()
{
}

void LiveAppServices::restoreOutputVolume()
{
    if (m_ducker)
        m_ducker->restore();
}

void LiveAppServices::flushHistory()
{
}

void LiveAppServices::flushUsageTally()
{
}

void LiveAppServices::flushLearnedTerms()
{
    if (m_learnedTerms)
        m_learnedTerms->flush();
}

void LiveAppServices::clearCredentials()
{
    TalvenoraCredentialStore::shared().reset();
    // The reset promises the provider keys go too; where they live in the
    // secret service, deleting the support folder would leave them.
    auto& keys = Keychain::shared();
    for (const QString& account : Keychain::knownAccounts()) {
        if (keys.get(account) && !keys.set(account, QString()))
            throw AppError(QStringLiteral("AppReset"), QStringLiteral("providerKeys"),
                           QStringLiteral("The stored key for %1 could not be deleted.").arg(account));
    }
}

void LiveAppServices::eraseApplicationData()
{
    flushLearnedTerms();
    Log::stopFileWriting();
    const auto defaults = JsonFileDefaults::shared();
    try {
        AppReset::erase(
            *defaults,
            [&defaults] {
                defaults->flush();
                return defaults->isPersisting();
            },
            resetFolders(), [this] { clearCredentials(); });
    } catch (const AppError& error) {
        Log::error(QStringLiteral("Reset could not finish: %1").arg(error.code()));
        QMessageBox::warning(nullptr, L10n::show(SharedProduct::Copy::resetFailureTitle),
                             L10n::show(SharedProduct::Copy::resetFailureBody) + u' ' + error.userText());
    }
}
