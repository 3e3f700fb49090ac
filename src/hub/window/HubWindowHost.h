#pragma once
// How the application shell opens the main window: it keeps the routing
// state and the one modal stack for the life of the application (so the
// navigation survives closing the window) and makes the window on first use.
// Every ask for a place goes through one route: the change to the routing
// state becomes a route request, the stack applies it once, and a route that
// really moved the window (or brought it back on screen) ends whatever else
// had the user's attention, such as the setup walkthrough. Then the window
// comes forward on a visible screen.
#include "hub/window/HubContext.h"
#include "navigation/HubPage.h"
#include "navigation/SettingsSection.h"
#include "navigation/SettingsTab.h"

#include <QObject>
#include <functional>
#include <memory>

class DefaultsStore;
class HubMainWindow;
class PortalModalStack;
class UIState;

class HubWindowHost final : public QObject {
    Q_OBJECT
public:
    // `context.ui` null: the host keeps its own routing state.
    HubWindowHost(HubContext context, std::shared_ptr<DefaultsStore> frames, QObject* parent = nullptr);
    ~HubWindowHost() override;

    UIState& ui() const { return *m_context.ui; }
    PortalModalStack& modal() const { return *m_modal; }
    HubMainWindow* window() const { return m_window.get(); }
    // The window exists and is on screen or minimised.
    bool isShown() const;

    // Called when a route ends the other activity (the walkthrough and a
    // microphone test); nothing by default.
    std::function<void()> endOtherActivity = [] {};
    // After the window came forward (the update driver's busy state).
    std::function<void()> presented = [] {};

    void show(SettingsTab tab);
    void showSettings(std::optional<SettingsSection> section);
    void showPage(HubPage page);
    // The application was opened again: home the first time, otherwise the
    // window as it was left (an open settings dialog stays open).
    void reopen();
    // Brings the window forward without a route.
    void present();
    void hide();

signals:
    // The user closed the window (it is kept, only hidden).
    void closed();

private:
    void route(const std::function<void(UIState&)>& change);

    std::unique_ptr<UIState> m_ownUI;
    HubContext m_context;
    std::shared_ptr<DefaultsStore> m_frames;
    std::unique_ptr<PortalModalStack> m_modal;
    std::unique_ptr<HubMainWindow> m_window;
};
