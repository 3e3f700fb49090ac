#include "app/LiveAppServices.h"

#include "account/HostedService.h"
#include "account/TalvenoraAccount.h"
#include "account/TalvenoraCredentialStore.h"
#include "app/AppReset.h"
#include "meeting/export/MeetingExportStore.h"
#include "app/DeferredUserPaste.h"
#include "app/LiveSettingsServices.h"
#include "app/StatusItemHost.h"
#include "app/TrayStatusItem.h"
#include "app/login/LiveLoginItem.h"
#include "app/updates/AppUpdater.h"
#include "app/windows/LiveOnboardingView.h"
#include "app/windows/OnboardingWindowHost.h"
#include "audio/AudioCapture.h"
#include "audio/SystemAudioDucker.h"
#include "controller/DictationController.h"
#include "core/error/AppError.h"
#include "core/io/OsPlaces.h"
#include "core/log/Log.h"
#include "core/store/JsonFileDefaults.h"
#include "history/History.h"
#include "hub/settings/connection/ConnectionConfigured.h"
#include "hub/window/HubWindowHost.h"
#include "hub/window/PortalModalStack.h"
#include "insertion/InsertionCaretRecovery.h"
#include "learning/coordinator/CorrectionLearningCoordinator.h"
#include "learning/session/SystemLearnerClock.h"
#include "learning/session/SystemLearnerEvents.h"
#include "learning/store/LearnedTermStore.h"
#include "learning/vocabulary/EffectiveVocabulary.h"
#include "learning/watch/AXWatchFieldReader.h"
#include "learning/watch/SystemKnownWords.h"
#include "navigation/InlineUpdateDrafts.h"
#include "navigation/WindowNotifications.h"
#include "onboarding/OnboardingSession.h"
#include "overlay/model/OverlayModel.h"
#include "platform/Permissions.h"
#include "product/Keychain.h"
#include "product/L10n.h"
#include "product/STTEngine.h"
#include "product/Settings.h"
#include "product/SharedProduct.h"
#include "product/copies/InstalledCopiesMonitor.h"
#include "trigger/HotkeyMonitor.h"
#include "usage/UsageTally.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPointer>

LiveAppServices::LiveAppServices(Settings& settings, AppLaunchOptions options, QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_options(std::move(options))
    , m_statusItem(std::make_unique<TrayStatusItem>())
    , m_hotkeys(std::make_unique<HotkeyMonitor>())
    , m_userPaste(std::make_unique<DeferredUserPaste>(InsertionPlatform::live()))
{
    DictationController::Setup setup;
    setup.settings = &m_settings;
    setup.tentativeCleanupEnabled = true;
    m_controller = std::make_unique<DictationController>(std::move(setup));
    // A trigger key the monitor took is not the user typing into the field
    // the last dictation went to: the caret recovery there carries on.
    m_hotkeys->setConsumedTriggerObserver([](const KeyboardEvent& event) {
        InputEvent input;
        input.timestamp = quint64(event.timestamp.count());
        input.type = event.type;
        input.keyCode = event.keyCode;
        input.modifierFlags = event.flags;
        input.isRepeat = event.isRepeat;
        InsertionCaretRecovery::noteConsumedTrigger(input);
    });
    // Ctrl+V while a dictated text is still on the clipboard waits for the
    // user's own clipboard to come back.
    m_hotkeys->setUserPasteDeferral([this] { return m_userPaste->defer(); });
    m_hotkeys->setDeferredPasteCancellation([this] { m_userPaste->cancel(); });
}

LiveAppServices::~LiveAppServices()
{
    // The status host's meeting coordinator takes its hooks off the
    // controller as it goes, so it must go while the controller lives.
    m_statusHost.reset();
}

QStringList LiveAppServices::resetFolders()
{
    return {Keychain::directory(), Log::directoryPath(), OsPlaces::cacheDirectory()};
}

void LiveAppServices::connectControllerToMonitor()
{
    m_controller->setHotkey(m_hotkeys.get());
}

void LiveAppServices::useMockDictation()
{
    m_controller->setDryRun(true);
    m_controller->setUseMockSTT(true);
}

// The store refusing its path leaves learning off for the process (the
// store logs why); the rest of the start goes on.
void LiveAppServices::configureCorrectionLearning()
{
    m_learnedTerms = LearnedTermStore::shared();
    if (!m_learnedTerms)
        return;
    m_controller->seams().learnedVocabularyReader = [store = std::weak_ptr<LearnedTermStore>(m_learnedTerms)] {
        const auto held = store.lock();
        return held ? held->vocabulary() : LearnedVocabulary();
    };
    CorrectionLearningCoordinator::Options options;
    options.store = m_learnedTerms;
    options.clock = std::make_shared<SystemLearnerClock>();
    options.eventSource = std::make_shared<SystemLearnerEvents>();
    options.enabled = m_settings.learnFromCorrections();
    options.watchReaderFactory = [](const WatchDelivery& delivery) -> std::shared_ptr<WatchFieldReading> {
        return std::make_shared<AXWatchFieldReader>(delivery);
    };
    options.knownWords = std::make_shared<SystemKnownWords>([settings = QPointer<Settings>(&m_settings)] {
        return settings ? settings->dictationLanguages() : QStringList();
    });
    options.log = [](const QString& line) { Log::info(line); };
    m_learning = CorrectionLearningCoordinator::make(std::move(options));
    m_controller->setCorrectionLearning(m_learning);
    const auto updateManualKeys = [this] {
        m_learning->updateManualKeys(
            EffectiveVocabulary::manualKeys(m_settings.dictionaryText(), m_settings.replacementsText()));
    };
    updateManualKeys();
    connect(&m_settings, &Settings::dictionaryTextChanged, this, updateManualKeys);
    connect(&m_settings, &Settings::replacementsTextChanged, this, updateManualKeys);
    connect(&m_settings, &Settings::learnFromCorrectionsChanged, this,
            [this] { m_learning->setEnabled(m_settings.learnFromCorrections()); });
}

// A tally whose file cannot be opened counts in memory for this process.
void LiveAppServices::configureUsageTally()
{
    m_settings.pinKeepUsageStatisticsDefault();
    m_usageTally = UsageTally::open(UsageTally::productionPath(), true);
    if (!m_usageTally)
        m_usageTally = UsageTally::memory();
    switchUsageStatistics();
    connect(&m_settings, &Settings::keepUsageStatisticsChanged, this, &LiveAppServices::switchUsageStatistics);
}

void LiveAppServices::switchUsageStatistics()
{
    History& history = History::shared();
    m_usageTally->switchStatistics(m_settings.keepUsageStatistics(), history.items(), history.loadFailed(),
                                   m_settings.saveHistory());
}

void LiveAppServices::installAudioDucker()
{
    m_ducker = std::make_shared<SystemAudioDucker>(JsonFileDefaults::shared(),
                                                   [] { return Settings::shared().lowerOtherAudio(); });
    m_ducker->recoverAfterUnexpectedExit();
    m_controller->seams().audioDucker = m_ducker;
}

void LiveAppServices::createStatusItem()
{
    m_statusItem->create();
    StatusItemHost::Links links;
    links.settings = &m_settings;
    links.controller = m_controller.get();
    links.hotkeys = m_hotkeys.get();
    links.item = m_statusItem.get();
    links.windowsVisible
        = [this] { return (m_mainWindow && m_mainWindow->isShown()) || (m_onboarding && m_onboarding->isShown()); };
    links.updater = &AppUpdater::shared();
    links.connectionReady = [this] { return connectionConfigured(); };
    links.requestQuit = [this] {
        if (mayQuitNow())
            terminate();
    };
    links.showSettings = [this](SettingsTab tab) { showSettings(tab); };
    links.showHubPage = [this](HubPage page) { mainWindow().showPage(page); };
    links.showSettingsDialog = [this](std::optional<SettingsSection> section) {
        showSettingsDialog(section.value_or(SettingsSection::dictation));
    };
    m_statusHost = std::make_unique<StatusItemHost>(std::move(links), m_options);
    if (!m_options.uiTesting)
        InstalledCopiesMonitor::shared().startWatching([](std::function<void()> refresh) {
            QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, &InstalledCopiesMonitor::shared(),
                             [refresh = std::move(refresh)](Qt::ApplicationState state) {
                                 if (state == Qt::ApplicationActive)
                                     refresh();
                             });
        });
    if (m_loginSnapshot) {
        LiveLoginItem::applyInitialPolicy(*m_loginSnapshot, m_options.realApp());
        m_loginSnapshot.reset();
    }
}

void LiveAppServices::configureTriggerKeys(const std::vector<TriggerKey>& keys, bool interceptTrigger,
                                           HotkeyMonitor::Handler handler)
{
    setTriggerKeys(keys);
    m_hotkeys->setInterceptTrigger(interceptTrigger);
    m_hotkeys->setHandler(std::move(handler));
}

void LiveAppServices::refreshHostedService()
{
    // The refresh publishes its own outcome; nobody waits for it here.
    [[maybe_unused]] auto refreshing = HostedService::shared().refresh();
}

void LiveAppServices::retryProviders()
{
    m_controller->retryProviders();
}

void LiveAppServices::prepareAudio()
{
    m_controller->audio().prepare();
}

void LiveAppServices::warmUp()
{
    m_controller->warmUp(false);
}

void LiveAppServices::showHandle()
{
    m_controller->showHandle();
}

void LiveAppServices::sweepCompletedRecoveries()
{
    m_controller->sweepCompletedRecoveries();
}

void LiveAppServices::setTriggerKeys(const std::vector<TriggerKey>& keys)
{
    m_hotkeys->setTriggerKeys(QList<TriggerKey>(keys.begin(), keys.end()));
}

void LiveAppServices::setInterceptTrigger(bool intercept)
{
    m_hotkeys->setInterceptTrigger(intercept);
}

AppServices::TriggerConnection LiveAppServices::startTriggerKeys()
{
    m_hotkeys->start();
    return m_hotkeys->lastCheckedConnectionStatus();
}

void LiveAppServices::stopTriggerKeys()
{
    m_hotkeys->stop();
}

void LiveAppServices::setTriggerActive(bool active)
{
    m_controller->overlay().setHotkeyActive(active);
}

void LiveAppServices::cancelDeferredPaste()
{
    m_hotkeys->cancelDeferredPaste();
    m_userPaste->cancel();
}

bool LiveAppServices::sendHotkeyToController(const HotkeyEvent& event)
{
    return m_controller->handleHotkey(event);
}

bool LiveAppServices::accessibilityGranted()
{
    return Permissions::accessibilityGranted();
}

bool LiveAppServices::microphoneAuthorized()
{
    return Permissions::microphoneStatus() == Permissions::MicrophoneStatus::authorised;
}

bool LiveAppServices::hasAnyKeys()
{
    if (m_settings.usesTalvenoraAccount())
        return TalvenoraAccount::shared().signedIn();
    if (m_settings.usesHostedService())
        return HostedService::baseURL().has_value();
    return Keychain::shared().apiKey(keychainAccount(m_settings.sttEngine())).has_value();
}

bool LiveAppServices::connectionConfigured()
{
    return connectionIsConfigured(
        m_settings, TalvenoraAccount::shared().signedIn(), HostedService::shared().state(),
        [](const QString& account) { return Keychain::shared().apiKey(account).has_value(); });
}

bool LiveAppServices::quietForHandle()
{
    return m_controller->phase() == DictationController::Phase::idle && !m_controller->micTesting()
        && !m_controller->overlay().state().isCard();
}

bool LiveAppServices::dictationBusy()
{
    return m_controller->isBusy();
}

bool LiveAppServices::micTesting()
{
    return m_controller->micTesting();
}

bool LiveAppServices::updateInstalling()
{
    return AppUpdater::shared().isInstallingUpdate();
}

bool LiveAppServices::mayQuitNow()
{
    return !m_statusHost || m_statusHost->mayQuitNow();
}

void LiveAppServices::redrawStatusIcon()
{
    if (m_statusHost)
        m_statusHost->redrawIcon();
}

HubWindowHost& LiveAppServices::mainWindow()
{
    // The main window's one host, made on first use: the window itself
    // reads only the stores and facts handed to it here.
    if (!m_mainWindow) {
        HubContext context;
        context.settings = &m_settings;
        context.history = &History::shared();
        context.controller = m_controller.get();
        context.learnedTerms = m_learnedTerms.get();
        context.learning = m_learning;
        context.usageTally = m_usageTally.get();
        context.copies = &InstalledCopiesMonitor::shared();
        context.permissionsReady = [this] { return accessibilityGranted() && microphoneAuthorized(); };
        context.shortcutReady = [this] { return m_hotkeys->isRunning(); };
        context.connectionConfigured = [this] { return connectionConfigured(); };
        context.automaticLearningAvailable = [learning = std::weak_ptr(m_learning)] {
            const auto coordinator = learning.lock();
            return coordinator && coordinator->automaticLearningAvailable();
        };
        context.hostedState = [] { return HostedService::shared().state(); };
        context.retryHosted = [this] { refreshHostedService(); };
        context.installedVersion = QCoreApplication::applicationVersion();
        context.showOnboarding = [this] { showOnboarding(); };
        context.updater = &LiveSettingsServices::updaterSnapshot;
        context.settingsServices = LiveSettingsServices::make(m_settings, m_controller.get());
        // Interface tests neither restore nor save the frame.
        m_mainWindow = std::make_unique<HubWindowHost>(
            context, m_options.uiTesting ? nullptr : std::shared_ptr<DefaultsStore>(JsonFileDefaults::shared()));
        // A key typed but not saved holds the settings dialog open.
        m_mainWindow->modal().hasDrafts = [] { return InlineUpdateDrafts::shared().hasUnsavedChanges(); };
        m_mainWindow->endOtherActivity = [this] { onboardingWindow().endActivity(); };
        m_mainWindow->presented = [this] { refreshUpdateInteraction(); };
        connect(m_mainWindow.get(), &HubWindowHost::closed, this, [this] { onboardingWindow().windowClosed(false); });
    }
    return *m_mainWindow;
}

OnboardingWindowHost& LiveAppServices::onboardingWindow()
{
    if (!m_onboarding) {
        OnboardingWindowHost::Links links;
        links.dictationRunning = [this] { return m_controller->phase() != DictationController::Phase::idle; };
        links.stopMicTest = [this] { m_controller->stopMicTest(); };
        links.hideMainWindow = [this] {
            if (m_mainWindow)
                m_mainWindow->hide();
        };
        links.makeContent = [this](std::function<void()> finish) {
            return LiveOnboardingView::make(
                *m_controller, *m_hotkeys, m_settings, LiveSettingsServices::make(m_settings, m_controller.get()),
                [this] { return hasAnyKeys(); }, std::move(finish));
        };
        links.showSetupInstead = [this] { mainWindow().show(SettingsTab::setup); };
        links.showHome = [this] { mainWindow().show(SettingsTab::home); };
        links.alert = [](const QString& title, const QString& text) {
            auto* box = new QMessageBox(QMessageBox::Information, title, text);
            box->setAttribute(Qt::WA_DeleteOnClose);
            box->open();
        };
        links.resumeOnboarding = [] { WindowNotifications::shared().postResumeOnboarding(); };
        links.refreshUpdateInteraction = [this] { refreshUpdateInteraction(); };
        m_onboarding = std::make_unique<OnboardingWindowHost>(std::move(links), OnboardingSession::shared());
    }
    return *m_onboarding;
}

void LiveAppServices::refreshUpdateInteraction()
{
    if (m_statusHost)
        m_statusHost->refreshUpdateInteraction();
}

void LiveAppServices::showSettings(SettingsTab tab)
{
    mainWindow().show(tab);
}

void LiveAppServices::showSettingsDialog(SettingsSection section)
{
    mainWindow().showSettings(section);
}

void LiveAppServices::requestSignIn()
{
    TalvenoraAccount::shared().signInRequests().request();
}

void LiveAppServices::showOnboarding()
{
    onboardingWindow().show();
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
    m_controller->handleSystemSleep();
}

void LiveAppServices::handleSystemWake()
{
    m_controller->handleSystemWake();
}

void LiveAppServices::terminate()
{
    QCoreApplication::quit();
}

void LiveAppServices::endDictationWork()
{
    m_controller->handleAppTermination();
    // The meeting coordinator handed its last transcript to the export store
    // above: no new meeting may begin, and what is staged is given a moment
    // to reach the disk.
    if (m_options.realApp()) {
        MeetingExportStore& meetings = MeetingExportStore::shared();
        if (meetings.prepareForTermination(false) && !meetings.waitForLocalStaging())
            Log::info(QStringLiteral("Meeting export was still staging at quit"));
    }
}

void LiveAppServices::restoreOutputVolume()
{
    if (m_ducker)
        m_ducker->restore();
}

void LiveAppServices::flushHistory()
{
    History::shared().flush();
}

void LiveAppServices::flushUsageTally()
{
    if (m_usageTally)
        m_usageTally->flush();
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
    if (m_learning)
        m_learning->setEnabled(false);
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
