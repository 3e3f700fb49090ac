#include "app/LiveSettingsServices.h"

#include "app/LiveConnectionServices.h"
#include "app/login/LaunchAtLogin.h"
#include "app/login/LiveLoginItem.h"
#include "app/updates/AppUpdater.h"
#include "audio/cues/Sounds.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "controller/DictationController.h"
#include "core/error/AppError.h"
#include "core/store/JsonFileDefaults.h"
#include "hub/copies/InstalledCopiesNotice.h"
#include "hub/onboarding/SetupGuideSheet.h"
#include "hub/settings/connection/ConnectionSettings.h"
#include "hub/settings/editors/FnConflictNotice.h"
#include "hub/settings/editors/LanguagePickerView.h"
#include "hub/settings/editors/ResetAppSection.h"
#include "hub/settings/editors/RewritePromptEditor.h"
#include "hub/settings/editors/TranslationFavoritesEditor.h"
#include "hub/shortcut/ShortcutPicker.h"
#include "platform/Permissions.h"
#include "product/copies/InstalledCopiesMonitor.h"

#include <QDir>
#include <memory>

UpdaterSnapshot LiveSettingsServices::updaterSnapshot()
{
    const AppUpdater& updater = AppUpdater::shared();
    UpdaterSnapshot snapshot;
    snapshot.isConfigured = updater.isConfigured();
    snapshot.canCheckForUpdates = updater.canCheckForUpdates();
    snapshot.canRestartToUpdate = updater.canRestartToUpdate();
    snapshot.updateReady = updater.updateReady();
    snapshot.availableVersion = updater.availableVersion();
    snapshot.statusText = updater.statusText();
    snapshot.actionUnavailableReason = updater.actionUnavailableReason();
    snapshot.automaticallyChecks = updater.automaticallyChecksForUpdates();
    snapshot.automaticallyDownloads = updater.automaticallyDownloadsUpdates();
    return snapshot;
}

SettingsServices LiveSettingsServices::make(Settings& settings, DictationController* controller)
{
    SettingsServices services;
    services.connectionSettings = [&settings, controller]() -> QWidget* {
        return new ConnectionSettings(LiveConnectionServices::make(settings, controller), true,
                                      ConnectionLayout::settingsSection);
    };
    // The controller's monitor is the one to pause while the user chooses;
    // a controller without one still lets the picker record.
    services.shortcutPicker = [&settings, controller]() -> QWidget* {
        return new ShortcutPicker(settings, controller, controller ? controller->hotkey() : nullptr);
    };
    services.fnSetupGuide = [](std::function<void()> dismiss) -> QWidget* {
        return new SetupGuideSheet(SetupGuideKind::fnKey, true, std::move(dismiss));
    };
    services.fnConflictNotice = [&settings]() -> QWidget* {
        // This desktop keeps no fn-key action of its own: the notice reads
        // the platform's answer and warns only where there is one.
        FnConflictNotice::Desktop desktop;
        desktop.hasSetting = false;
        desktop.fnAction = [] { return Permissions::systemFnAction(); };
        return new FnConflictNotice(settings, SettingsLook::portal, std::move(desktop));
    };
    services.translationFavorites
        = [&settings]() -> QWidget* { return new TranslationFavoritesEditor(settings, SettingsLook::portal); };
    services.resetAppSection = [](bool disabled, std::function<void()> request) -> QWidget* {
        return new ResetAppSection(disabled, std::move(request));
    };
    services.languagePicker = [&settings](std::function<void()> dismiss) -> QWidget* {
        return new LanguagePickerView(settings, std::move(dismiss));
    };
    services.rewritePromptEditor = [&settings](std::function<void()> dismiss) -> QWidget* {
        return new RewritePromptEditor(settings, CleanupPrompt::defaultFullRewriteInstructions(), std::move(dismiss));
    };
    std::shared_ptr<LoginItem> item = LiveLoginItem::make();
    services.launchRequested = [item] { return LaunchAtLogin::isRequested(*item); };
    services.launchNeedsApproval = [item] { return LaunchAtLogin::needsApproval(*item); };
    services.setLaunchAtLogin = [item](bool on) -> std::optional<QString> {
        try {
            LaunchAtLogin::set(on, *JsonFileDefaults::shared(), *item);
        } catch (const AppError& error) {
            return error.userText();
        } catch (const std::exception& error) {
            return QString::fromUtf8(error.what());
        }
        return std::nullopt;
    };
    services.openLoginItems = [] { Permissions::open(Permissions::Pane::loginItems); };
    services.openLanguageSettings = [] { Permissions::open(Permissions::Pane::region); };
    services.previewSounds = [] { Sounds::previewMinimalPair(); };
    services.restartToUpdate = [] { AppUpdater::shared().restartToUpdate(); };
    services.checkForUpdates = [] { AppUpdater::shared().checkForUpdates(); };
    services.setAutomaticallyChecks = [](bool on) { AppUpdater::shared().setAutomaticallyChecksForUpdates(on); };
    services.setAutomaticallyDownloads = [](bool on) { AppUpdater::shared().setAutomaticallyDownloadsUpdates(on); };
    services.updateInstalling = [] { return AppUpdater::shared().isInstallingUpdate(); };
    services.observeUpdates = [](QObject* receiver, std::function<void()> changed) {
        QObject::connect(&AppUpdater::shared(), &AppUpdater::stateChanged, receiver, changed);
        QObject::connect(&AppUpdater::shared(), &AppUpdater::automaticSettingsChanged, receiver, changed);
        QObject::connect(&InstalledCopiesMonitor::shared(), &InstalledCopiesMonitor::reportChanged, receiver, changed);
    };
    services.installedCopiesNotice = []() -> QWidget* {
        const auto& report = InstalledCopiesMonitor::shared().report();
        if (!report || !report->needsAttention())
            return nullptr;
        return new InstalledCopiesNotice(*report, QDir::homePath());
    };
    services.refreshInstalledCopies = [] { InstalledCopiesMonitor::shared().refresh(); };
    return services;
}
