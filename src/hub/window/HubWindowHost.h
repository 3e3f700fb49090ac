#pragma once
// How the application shell opens the main window: it keeps the routing
// state and the one modal stack for the life of the application (so the
// navigation survives closing the window) and makes the window on first use.
// A tab or section asked for becomes a route request, then the window comes
// forward on a visible screen.
#include "hub/window/HubContext.h"
#include "navigation/SettingsSection.h"
#include "navigation/SettingsTab.h"

#include <QObject>
#include <memory>

class DefaultsStore;
class HubMainWindow;
class PortalModalStack;
class UIState;

class HubWindowHost final : public QObject {
public:
    // `context.ui` null: the host keeps its own routing state.
    HubWindowHost(HubContext context, std::shared_ptr<DefaultsStore> frames, QObject* parent = nullptr);
    ~HubWindowHost() override;

    UIState& ui() const { return *m_context.ui; }
    PortalModalStack& modal() const { return *m_modal; }
    HubMainWindow* window() const { return m_window.get(); }

    void show(SettingsTab tab);
    void showSettings(std::optional<SettingsSection> section);

private:
    void present();

    std::unique_ptr<UIState> m_ownUI;
    HubContext m_context;
    std::shared_ptr<DefaultsStore> m_frames;
    std::unique_ptr<PortalModalStack> m_modal;
    std::unique_ptr<HubMainWindow> m_window;
};
