#pragma once
// Connects the status item to the application: its symbol and tooltip
// follow the dictation state, its menu is built by StatusMenu from the live
// controller, trigger-key monitor, permissions, settings, update driver and
// inline drafts, and every change that matters to an update (phase,
// microphone test, overlay card, drafts, the menu opening) is handed to the
// update driver. Main thread only.
#include "app/AppLaunchOptions.h"
#include "navigation/HubPage.h"
#include "navigation/SettingsSection.h"
#include "navigation/SettingsTab.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

class AppUpdater;
class DictationController;
class HotkeyMonitor;
class MeetingPrototypeCoordinator;
class Settings;
class StatusMenu;
class TrayStatusItem;

class StatusItemHost final : public QObject {
    Q_OBJECT
public:
    struct Links {
        Settings* settings = nullptr;
        DictationController* controller = nullptr;
        HotkeyMonitor* hotkeys = nullptr;
        TrayStatusItem* item = nullptr;
        AppUpdater* updater = nullptr;
        std::function<bool()> connectionReady;
        // The main or onboarding window is on screen.
        std::function<bool()> windowsVisible;
        std::function<void()> requestQuit;
        std::function<void(SettingsTab)> showSettings;
        std::function<void(std::optional<SettingsSection>)> showSettingsDialog;
        // A page as its keyboard shortcut opens it; none: through its tab.
        std::function<void(HubPage)> showHubPage;
    };

    StatusItemHost(Links links, AppLaunchOptions options, QObject* parent = nullptr);
    ~StatusItemHost() override;

    void redrawIcon();
    // The busy state and the visible surfaces, handed to the update driver.
    void refreshUpdateInteraction();
    // Whether a quit may go ahead; a refused quit during an install is
    // recorded so that the install waits a fresh idle period.
    bool mayQuitNow();

private:
    void openMeetingRecordings();

    Links m_links;
    const AppLaunchOptions m_options;
    std::unique_ptr<MeetingPrototypeCoordinator> m_meetings;
    std::unique_ptr<StatusMenu> m_menu;
};
