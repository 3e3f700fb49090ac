#include "navigation/UIState.h"

#include "navigation/PortalRoute.h"
#include "navigation/PreferencesAnchor.h"

UIState::UIState(QObject* parent)
    : QObject(parent)
{
}

void UIState::setTab(SettingsTab tab)
{
    assignTab(tab);
    if (m_routing)
        return;
    issue(PortalRouteRequest::Go{PortalRoute::destination(m_tab, m_scrollTarget), PortalCloseReason::route});
}

void UIState::setScrollTarget(std::optional<QString> anchor)
{
    m_scrollTarget = std::move(anchor);
    emit scrollTargetChanged();
}

void UIState::setDictionaryFilter(std::optional<DictionaryFilter> filter)
{
    if (m_dictionaryFilter == filter)
        return;
    m_dictionaryFilter = filter;
    emit dictionaryFilterChanged();
}

void UIState::open(SettingsTab tab)
{
    if (const auto anchor = PreferencesAnchor::section(tab))
        setScrollTarget(*anchor);
    setTab(tab);
}

PortalDestination UIState::show(SettingsTab tab, PortalCloseReason reason)
{
    m_routing = true;
    if (const auto anchor = PreferencesAnchor::section(tab))
        setScrollTarget(*anchor);
    setTab(tab);
    m_routing = false;
    const PortalDestination destination = PortalRoute::destination(m_tab, m_scrollTarget);
    setScrollTarget(std::nullopt);
    issue(PortalRouteRequest::Go{destination, reason});
    return destination;
}

void UIState::showPage(HubPage page, PortalCloseReason reason)
{
    if (page == HubPage::preferences) {
        issue(PortalRouteRequest::Go{PortalDestination::settings(std::nullopt), PortalCloseReason::route});
        return;
    }
    m_routing = true;
    setTab(::tab(page));
    m_routing = false;
    issue(PortalRouteRequest::Go{PortalDestination::page(page), reason});
}

void UIState::showDictionary(DictionaryFilter filter)
{
    setDictionaryFilter(filter);
    showPage(HubPage::dictionary);
}

void UIState::openSettings(std::optional<SettingsSection> section, std::optional<QString> anchor)
{
    issue(PortalRouteRequest::Go{PortalDestination::settings(section, std::move(anchor)), PortalCloseReason::route});
}

void UIState::reopen()
{
    issue(PortalRouteRequest::Reopen{});
}

void UIState::assignTab(SettingsTab tab)
{
    m_tab = tab;
    emit tabChanged();
}

void UIState::issue(decltype(PortalRouteRequest::kind) kind)
{
    ++m_requestCount;
    m_routeRequest = PortalRouteRequest{m_requestCount, std::move(kind)};
    emit routeRequestChanged();
}
