#include "app/AppDelegate.h"

#include "app/LaunchRouting.h"
#include "core/io/AppBundle.h"
#include "core/log/Log.h"
#include "navigation/WindowNotifications.h"
#include "onboarding/OnboardingSession.h"
#include "product/SecondaryTrigger.h"
#include "product/Settings.h"

#include <unistd.h>

AppDelegate::AppDelegate(Settings& settings, AppServices& services, AppLaunchOptions options, Clock& clock,
                         QObject* parent)
    : QObject(parent)
    , m_settings(settings)
    , m_services(services)
    , m_options(std::move(options))
    , m_clock(clock)
{
}

AppDelegate::~AppDelegate()
{
    if (m_connectionTimer)
        m_connectionTimer->cancel();
    for (const auto& timer : m_simulationTimers)
        timer.cancel();
}

std::vector<TriggerKey> AppDelegate::triggerKeys(const Settings& settings)
{
    std::vector<TriggerKey> keys{settings.triggerKey()};
    if (const auto secondary = triggerKey(settings.secondaryTrigger()); secondary && *secondary != keys.front())
        keys.push_back(*secondary);
    return keys;
}

void AppDelegate::finishLaunching()
{
    if (m_launched)
        return;
    m_launched = true;
    Log::info(QStringLiteral("Vorlentic %1 starting (pid %2)")
                  .arg(AppBundle::shared().shortVersion())
                  .arg(qint64(::getpid())));
    m_services.connectControllerToMonitor();
    if (!m_options.realApp())
        m_services.useMockDictation();
    if (m_options.realApp()) {
        m_services.configureCorrectionLearning();
        m_services.configureUsageTally();
        m_services.installAudioDucker();
    }
    m_services.createStatusItem();
    m_services.configureTriggerKeys(triggerKeys(m_settings), m_settings.interceptTrigger(),
                                    [this, watcher = m_lifetime.watch()](const HotkeyEvent& event) {
                                        if (!watcher.alive())
                                            return OnboardingSession::shared().handleHotkey(event);
                                        return routeHotkey(event);
                                    });
    subscribeToSettings();
    if (!m_options.uiTesting) {
        if (m_settings.usesHostedService())
            m_services.refreshHostedService();
        startHotkeyWhenAllowed();
        if (m_services.microphoneAuthorized())
            m_services.prepareAudio();
        m_services.warmUp();
        m_services.showHandle();
    }
    connect(&m_settings, &Settings::showIdleHandleChanged, this, [this] {
        if (!m_options.uiTesting)
            m_services.showHandle();
    });
    subscribeToWindowRequests();
    routeFirstWindow();
    if (m_options.simulate)
        scheduleSimulatedDictation();
}

bool AppDelegate::routeHotkey(const HotkeyEvent& event)
{
    if (OnboardingSession::shared().handleHotkey(event))
        return true;
    return m_services.sendHotkeyToController(event);
}

// The mock transcriber supplies the text; the key presses go straight to
// the controller, as the monitor would deliver them.
void AppDelegate::scheduleSimulatedDictation()
{
    Log::info(QStringLiteral("Simulation: a mock dictation runs in 3 seconds"));
    const auto watcher = m_lifetime.watch();
    m_simulationTimers.push_back(m_clock.schedule(simulatedPressDelay, [this, watcher] {
        if (!watcher.alive())
            return;
        m_services.sendHotkeyToController(HotkeyEvent::triggerDown(TriggerKey::fn));
        m_simulationTimers.push_back(m_clock.schedule(simulatedHoldDuration, [this, watcher] {
            if (watcher.alive())
                m_services.sendHotkeyToController(HotkeyEvent::triggerUp(TriggerKey::fn));
        }));
    }));
}

void AppDelegate::subscribeToSettings()
{
    connect(&m_settings, &Settings::triggerKeyChanged, this, &AppDelegate::triggerKeysChanged);
    connect(&m_settings, &Settings::secondaryTriggerChanged, this, &AppDelegate::triggerKeysChanged);
    connect(&m_settings, &Settings::interceptTriggerChanged, this,
            [this] { m_services.setInterceptTrigger(m_settings.interceptTrigger()); });
    m_services.setInterceptTrigger(m_settings.interceptTrigger());
    connect(&m_settings, &Settings::sttEngineChanged, this, [this] {
        if (!m_options.uiTesting)
            m_services.warmUp();
    });
    connect(&m_settings, &Settings::usesHostedServiceChanged, this, [this] {
        if (m_options.uiTesting)
            return;
        m_services.retryProviders();
        if (m_settings.usesHostedService())
            m_services.refreshHostedService();
    });
}

void AppDelegate::subscribeToWindowRequests()
{
    auto& notifications = WindowNotifications::shared();
    connect(&notifications, &WindowNotifications::openSettings, this, &AppDelegate::openSettingsRequested);
    connect(&notifications, &WindowNotifications::showOnboarding, this, &AppDelegate::showOnboardingRequested);
    connect(&notifications, &WindowNotifications::resetApp, this, &AppDelegate::resetRequested);
}

void AppDelegate::triggerKeysChanged()
{
    const auto keys = triggerKeys(m_settings);
    m_services.setTriggerKeys(keys);
    QStringList names;
    for (const auto& key : keys)
        names << QStringLiteral("\"%1\"").arg(key.shortName());
    Log::info(QStringLiteral("Trigger keys now: [%1]").arg(names.join(QStringLiteral(", "))));
}

void AppDelegate::startHotkeyWhenAllowed()
{
    refreshHotkeyConnection();
    if (!m_connectionTimer)
        scheduleConnectionRetry();
}

// The retry never stops while the application runs: each tick re-confirms
// the monitor, so a permission granted or a display that came back later
// takes effect by itself.
void AppDelegate::scheduleConnectionRetry()
{
    m_connectionTimer = m_clock.schedule(connectionRetryInterval, [this, watcher = m_lifetime.watch()] {
        if (!watcher.alive() || m_terminated)
            return;
        refreshHotkeyConnection();
        scheduleConnectionRetry();
    });
}

void AppDelegate::refreshHotkeyConnection()
{
    const auto status = m_services.startTriggerKeys();
    if (m_lastTriggerConnection == status)
        return;
    m_lastTriggerConnection = status;
    if (status == AppServices::TriggerConnection::permissionRequired)
        Log::info(QStringLiteral("Accessibility is not granted to this running app; waiting without prompting"));
    m_services.redrawStatusIcon();
    const bool connected = status == AppServices::TriggerConnection::connected;
    m_services.setTriggerActive(connected);
    if (!m_services.quietForHandle())
        return;
    if (connected)
        m_services.prepareAudio();
    m_services.showHandle();
}

void AppDelegate::routeFirstWindow()
{
    if (!m_options.uiTesting)
        m_services.sweepCompletedRecoveries();
    LaunchRouting::Facts facts;
    facts.hasCompletedSetup = m_settings.hasCompletedSetup();
    facts.accessibilityGranted = m_services.accessibilityGranted();
    facts.microphoneAuthorized = facts.accessibilityGranted && m_services.microphoneAuthorized();
    facts.hasAnyKeys = facts.microphoneAuthorized && m_services.hasAnyKeys();
    const LaunchWindow window = LaunchRouting::decide(m_options, facts);
    switch (window.kind) {
    case LaunchWindow::Kind::none:
        break;
    case LaunchWindow::Kind::onboarding:
        m_services.showOnboarding();
        break;
    case LaunchWindow::Kind::mainWindow:
        m_services.showSettings(window.tab);
        break;
    }
}

void AppDelegate::controllerPhaseChanged()
{
    m_services.redrawStatusIcon();
    busyStateChanged();
}

void AppDelegate::busyStateChanged()
{
    runPendingReset();
}

void AppDelegate::applicationBecameActive()
{
    if (!m_options.uiTesting)
        refreshHotkeyConnection();
}

void AppDelegate::systemWillSleep()
{
    m_services.cancelDeferredPaste();
    m_services.handleSystemSleep();
}

void AppDelegate::systemDidWake()
{
    if (m_options.uiTesting)
        return;
    refreshHotkeyConnection();
    m_services.handleSystemWake();
}

void AppDelegate::applicationActivated()
{
    if (m_options.uiTesting)
        return;
    m_services.cancelDeferredPaste();
    refreshHotkeyConnection();
}

void AppDelegate::workspaceChanged()
{
    m_services.cancelDeferredPaste();
}

void AppDelegate::openSettingsRequested(const QVariantMap& userInfo)
{
    const QVariant section = userInfo.value(WindowNotifications::sectionKey);
    if (section.typeId() == QMetaType::QString) {
        if (const auto named = fromRaw<SettingsSection>(section.toString())) {
            m_services.showSettingsDialog(*named);
            const QVariant signIn = userInfo.value(WindowNotifications::signInKey);
            if (signIn.typeId() == QMetaType::Bool && signIn.toBool())
                m_services.requestSignIn();
            return;
        }
    }
    const QVariant tab = userInfo.value(WindowNotifications::tabKey);
    std::optional<SettingsTab> named;
    if (tab.typeId() == QMetaType::QString)
        named = fromRaw<SettingsTab>(tab.toString());
    m_services.showSettings(named.value_or(SettingsTab::setup));
}

void AppDelegate::showOnboardingRequested()
{
    m_services.showOnboarding();
}

bool AppDelegate::busyForReset()
{
    return m_services.dictationBusy() || m_services.micTesting() || m_services.updateInstalling();
}

void AppDelegate::resetRequested()
{
    if (m_resettingApp)
        return;
    if (busyForReset()) {
        if (!m_resetPending)
            Log::info(QStringLiteral("Reset requested while busy; it runs when the current work ends"));
        m_resetPending = true;
        m_services.announceResetWaits();
        return;
    }
    m_resetPending = false;
    m_resettingApp = true;
    if (!requestQuit())
        m_resettingApp = false;
}

void AppDelegate::runPendingReset()
{
    if (!m_resetPending || busyForReset())
        return;
    resetRequested();
}

bool AppDelegate::requestQuit()
{
    if (!m_services.mayQuitNow())
        return false;
    m_services.terminate();
    return true;
}

void AppDelegate::willTerminate()
{
    if (m_terminated)
        return;
    m_terminated = true;
    if (m_connectionTimer) {
        m_connectionTimer->cancel();
        m_connectionTimer.reset();
    }
    m_services.endDictationWork();
    m_services.restoreOutputVolume();
    m_services.flushHistory();
    m_services.flushUsageTally();
    // Learned terms are written on their own queue too; a quit must not
    // lose the last one.
    m_services.flushLearnedTerms();
    m_services.stopTriggerKeys();
    Log::info(QStringLiteral("Vorlentic quitting"));
    if (m_resettingApp)
        m_services.eraseApplicationData();
}
