#include "app/StatusItemHost.h"
#include "app/LiveConnectionServices.h"

#include "app/TrayStatusItem.h"
#include "app/menus/StatusMenu.h"
#include "app/updates/AppUpdater.h"
#include "app/updates/UpdateEditingState.h"
#include "controller/DictationController.h"
#include "controller/timing/PhaseStopCause.h"
#include "core/io/AppBundle.h"
#include "core/io/AtomicFile.h"
#include "core/log/Log.h"
#include "core/time/LiveClock.h"
#include "hub/settings/connection/ConnectionSettings.h"
#include "meeting/coordinator/MeetingPrototypeCoordinator.h"
#include "meeting/export/MeetingExportStore.h"
#include "navigation/InlineUpdateDrafts.h"
#include "overlay/model/OverlayModel.h"
#include "platform/Permissions.h"
#include "product/Keychain.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "product/TranslationLanguage.h"
#include "trigger/HotkeyEvent.h"
#include "trigger/HotkeyMonitor.h"

#include <QApplication>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>
#include <QWidget>

namespace {

void showAlert(const QString& message, const QString& informative)
{
    auto* box
        = new QMessageBox(QMessageBox::Information, L10n::show(message), L10n::show(informative), QMessageBox::Ok);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}

}

StatusItemHost::StatusItemHost(Links links, AppLaunchOptions options, QObject* parent)
    : QObject(parent)
    , m_links(std::move(links))
    , m_options(std::move(options))
{
    DictationController& controller = *m_links.controller;
    Settings& settings = *m_links.settings;
    AppUpdater& updater = *m_links.updater;
    const bool meetingsLimited = !m_options.realApp();

    StatusMenu::Inputs in;
    in.phase = [&controller] { return controller.phase(); };
    in.handsFree = [&controller] { return controller.handsFree(); };
    in.hotkeyRunning = [hotkeys = m_links.hotkeys] { return hotkeys->isRunning(); };
    in.accessibilityGranted = [] { return Permissions::accessibilityGranted(); };
    in.microphoneAuthorized
        = [] { return Permissions::microphoneStatus() == Permissions::MicrophoneStatus::authorised; };
    in.completedSetup = [&settings] { return settings.hasCompletedSetup(); };
    in.connectionReady = m_links.connectionReady;
    in.triggerShortName = [&settings] { return settings.triggerKey().shortName(); };
    in.recoveryAvailable = [&controller] { return controller.recoveryAvailable(); };
    in.translationLanguageNative
        = [&settings] { return TranslationLanguage::find(settings.translationLanguage()).native; };
    in.updatesConfigured = [&updater] { return updater.isConfigured(); };
    in.updateReady = [&updater] { return updater.updateReady(); };
    in.hasDrafts = [] { return InlineUpdateDrafts::shared().hasUnsavedChanges(); };
    in.hasSheet = [] { return QApplication::activeModalWidget() != nullptr; };
    // The one meeting coordinator; its hooks are on the controller from the
    // start, so the triple press of Fn reaches it too. Test, simulation and
    // mock runs record meetings without export.
    MeetingCoordinatorServices meetingServices;
    // The sign-in window offers the same connection panel as the settings.
    meetingServices.connectionPanel = [&settings, &controller]() -> QWidget* {
        return new ConnectionSettings(LiveConnectionServices::make(settings, &controller), false,
                                      ConnectionLayout::meetingSignIn);
    };
    m_meetings = std::make_unique<MeetingPrototypeCoordinator>(
        controller, settings, meetingsLimited ? nullptr : &MeetingExportStore::shared(), std::move(meetingServices));
    m_meetings->interactionChanged = [this] { refreshUpdateInteraction(); };
    in.meetingDetailsAvailable = [this] { return m_meetings->canShowMeetingDetails(); };

    StatusMenu::Effects out;
    out.finishDictation = [&controller] { controller.finish(PhaseStopCause::keyUp); };
    out.tapTrigger = [&controller, &settings] {
        controller.handleHotkey(HotkeyEvent::triggerDown(settings.triggerKey()));
        controller.handleHotkey(HotkeyEvent::triggerUp(settings.triggerKey()));
    };
    out.startTranslation = [&controller] { controller.startTranslation(); };
    out.cancelDictation = [&controller] { controller.cancel(QStringLiteral("Menu cancellation"), false); };
    // Test, simulation and mock runs skip the setup window.
    out.recordMeetingTranscript = [this, &controller, meetingsLimited] {
        if (meetingsLimited)
            controller.startMeetingTranscript();
        else
            m_meetings->beginFromMenu();
    };
    out.showMeetingDetails = [this] { m_meetings->showMeetingDetails(); };
    out.openMeetingRecordings = [this, meetingsLimited] {
        if (!meetingsLimited)
            openMeetingRecordings();
    };
    out.openHome = [this] { m_links.showSettings(SettingsTab::home); };
    out.openSettings = [this] { m_links.showSettingsDialog(std::nullopt); };
    out.openHistory = [this] { m_links.showSettings(SettingsTab::history); };
    out.fixPermissions = [this] { m_links.showSettings(SettingsTab::setup); };
    out.showHubPage = [this](HubPage page) {
        if (m_links.showHubPage) {
            m_links.showHubPage(page);
            return;
        }
        m_links.showSettings(page == HubPage::history          ? SettingsTab::history
                                 : page == HubPage::dictionary ? SettingsTab::dictionary
                                                               : SettingsTab::home);
    };
    out.quit = m_links.requestQuit;
    out.bringEditsForward = [] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modal->raise();
            modal->activateWindow();
        }
    };
    out.showFinishEditsAlert = [] {
        showAlert(
            QStringLiteral("Finish your edits first"),
            QStringLiteral("Save, add or cancel your unfinished edit, then try again. Your changes have been kept."));
    };
    out.showAboutSection = [this] { m_links.showSettingsDialog(SettingsSection::about); };
    out.refreshUpdateInteraction = [this] { refreshUpdateInteraction(); };
    out.restartToUpdate = [&updater] { updater.restartToUpdate(); };
    out.checkForUpdates = [&updater] { updater.checkForUpdates(); };
    m_menu = std::make_unique<StatusMenu>(std::move(in), std::move(out), LiveClock::shared());

    TrayStatusItem& item = *m_links.item;
    item.setMenuSource([menu = m_menu.get()] { return menu->entries(); },
                       [menu = m_menu.get()](MenuAction action) { return menu->validate(action); });
    connect(&item, &TrayStatusItem::triggered, this, [this](MenuAction action) { m_menu->perform(action); });
    connect(&item, &TrayStatusItem::menuWillOpen, this, [this] { m_menu->setOpen(true); });
    connect(&item, &TrayStatusItem::menuDidClose, this, [this] { m_menu->setOpen(false); });

    connect(&controller, &DictationController::phaseChanged, this, &StatusItemHost::refreshUpdateInteraction);
    connect(&controller, &DictationController::micTestingChanged, this, &StatusItemHost::refreshUpdateInteraction);
    connect(&controller, &DictationController::finishingInBackgroundChanged, this,
            &StatusItemHost::refreshUpdateInteraction);
    connect(&controller, &DictationController::statusLineChanged, this, &StatusItemHost::redrawIcon);
    connect(&controller.overlay(), &OverlayModel::stateChanged, this, &StatusItemHost::refreshUpdateInteraction);
    connect(&InlineUpdateDrafts::shared(), &InlineUpdateDrafts::didChange, this,
            &StatusItemHost::refreshUpdateInteraction, Qt::QueuedConnection);
    if (m_options.realApp())
        updater.start(AppBundle::shared().info);
    refreshUpdateInteraction();
    redrawIcon();
}

StatusItemHost::~StatusItemHost() = default;

void StatusItemHost::redrawIcon()
{
    DictationController& controller = *m_links.controller;
    m_links.item->setSymbol(StatusMenuModel::symbolName(controller.phase(), m_links.hotkeys->isRunning()));
    m_links.item->setToolTip(StatusMenuModel::toolTip(controller.statusLine()));
}

void StatusItemHost::refreshUpdateInteraction()
{
    DictationController& controller = *m_links.controller;
    const bool dictationBusy
        = controller.isBusy() || controller.micTesting() || (m_meetings && m_meetings->protectsPendingWork());
    const bool presentationBusy = controller.overlay().state().isCard();
    const bool windowVisible = m_links.windowsVisible && m_links.windowsVisible();
    const auto editing = UpdateEditingState::compute(m_menu->isOpen(), windowVisible, false,
                                                     InlineUpdateDrafts::shared().hasUnsavedChanges(), false, false,
                                                     QApplication::activeModalWidget() != nullptr);
    m_links.updater->setRecordingBusy(dictationBusy);
    m_links.updater->setInteractionState(presentationBusy, editing.settingsVisible, editing.settingsEditing);
}

bool StatusItemHost::mayQuitNow()
{
    refreshUpdateInteraction();
    AppUpdater& updater = *m_links.updater;
    if (!updater.isInstallingUpdate() || updater.canRelaunchNow())
        return true;
    updater.deferAfterCancelledTermination();
    return false;
}

// Meeting recordings live in "Meetings" beside the recovery folder; the
// folder is made private before it is shown.
void StatusItemHost::openMeetingRecordings()
{
    const QString folder = Keychain::directory() + QStringLiteral("/Meetings");
    try {
        AtomicFile::ensureDirectory(folder, 0700, true);
    } catch (const AppError& error) {
        showAlert(QStringLiteral("Meeting recordings are unavailable"), error.userText());
        return;
    }
    QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}
