#include "hub/window/HubWindowHost.h"

#include "core/store/DefaultsStore.h"
#include "hub/window/HubMainWindow.h"
#include "hub/window/PortalModalStack.h"
#include "navigation/UIState.h"

HubWindowHost::HubWindowHost(HubContext context, std::shared_ptr<DefaultsStore> frames, QObject* parent)
    : QObject(parent)
    , m_ownUI(context.ui ? nullptr : std::make_unique<UIState>())
    , m_context(std::move(context))
    , m_frames(std::move(frames))
    , m_modal(std::make_unique<PortalModalStack>(HubPage::home))
{
    if (m_ownUI)
        m_context.ui = m_ownUI.get();
}

HubWindowHost::~HubWindowHost()
{
    // The window goes before the stack it points to.
    m_window.reset();
}

void HubWindowHost::show(SettingsTab tab)
{
    m_context.ui->show(tab, PortalCloseReason::route);
    present();
}

void HubWindowHost::showSettings(std::optional<SettingsSection> section)
{
    m_context.ui->openSettings(section);
    present();
}

void HubWindowHost::present()
{
    if (!m_window)
        m_window = std::make_unique<HubMainWindow>(m_context, m_modal.get(), m_frames);
    m_window->present();
}
