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

bool HubWindowHost::isShown() const
{
    return m_window && (m_window->isVisible() || m_window->isMinimized());
}

void HubWindowHost::show(SettingsTab tab)
{
    route([tab](UIState& ui) { ui.show(tab, PortalCloseReason::route); });
}

void HubWindowHost::showSettings(std::optional<SettingsSection> section)
{
    route([section](UIState& ui) { ui.openSettings(section); });
}

void HubWindowHost::showPage(HubPage page)
{
    route([page](UIState& ui) { ui.showPage(page, PortalCloseReason::pageShortcut); });
}

void HubWindowHost::reopen()
{
    const bool made = m_window != nullptr;
    route([made](UIState& ui) {
        if (made)
            ui.reopen();
        else
            ui.show(SettingsTab::home, PortalCloseReason::route);
    });
}

void HubWindowHost::route(const std::function<void(UIState&)>& change)
{
    UIState& ui = *m_context.ui;
    const bool wasShown = isShown();
    const PortalNavigation before = m_modal->navigation();
    const std::optional<qint64> previousID
        = ui.routeRequest() ? std::optional<qint64>(ui.routeRequest()->id) : std::nullopt;
    change(ui);
    std::optional<PortalNavigation::Outcome> outcome;
    const auto& request = ui.routeRequest();
    if (request && request->id != previousID) {
        // A window already on screen applied it when it was issued; the
        // stack then only remembers what happened.
        ui.apply(*request, *m_modal);
        outcome = m_modal->outcome(request->id);
    }
    if (PortalNavigation::routeEndsOtherActivity(outcome, before, m_modal->navigation(), wasShown))
        endOtherActivity();
    present();
}

void HubWindowHost::present()
{
    if (!m_window) {
        m_window = std::make_unique<HubMainWindow>(m_context, m_modal.get(), m_frames);
        connect(m_window.get(), &HubMainWindow::closed, this, &HubWindowHost::closed);
    }
    m_window->present();
    presented();
}

void HubWindowHost::hide()
{
    if (m_window)
        m_window->hide();
}
