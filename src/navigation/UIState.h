#pragma once
// The one routing state of the main window. Whoever wants the window to show
// a page or a settings section asks here; each ask becomes one numbered route
// request, published as the newest, which the window's modal stack applies
// (and ignores when it has already handled that id). Lives on the main
// thread for the life of the application.
#include "navigation/DictionaryFilter.h"
#include "navigation/PortalRouteRequest.h"
#include "navigation/SettingsTab.h"

#include <QObject>
#include <optional>

class UIState final : public QObject {
    Q_OBJECT
public:
    explicit UIState(QObject* parent = nullptr);

    SettingsTab tab() const { return m_tab; }
    // Setting the tab from outside issues a route to it (also when it is the
    // tab already set).
    void setTab(SettingsTab tab);
    const std::optional<QString>& scrollTarget() const { return m_scrollTarget; }
    void setScrollTarget(std::optional<QString> anchor);
    // The filter the dictionary page opens with; the main window clears it
    // when the user leaves that page.
    const std::optional<DictionaryFilter>& dictionaryFilter() const { return m_dictionaryFilter; }
    void setDictionaryFilter(std::optional<DictionaryFilter> filter);
    const std::optional<PortalRouteRequest>& routeRequest() const { return m_routeRequest; }
    qint64 requestCount() const { return m_requestCount; }

    // Sets the tab's scroll anchor (if it has one), then the tab, which routes.
    void open(SettingsTab tab);
    // One request for the tab's place with the given reason; the anchor is
    // used up. Returns the place.
    PortalDestination show(SettingsTab tab, PortalCloseReason reason);
    // One request for a page; preferences opens the settings dialog where it
    // was, always as a plain route, and keeps the tab.
    void showPage(HubPage page, PortalCloseReason reason = PortalCloseReason::route);
    // Sets the dictionary filter, then routes to the dictionary page.
    void showDictionary(DictionaryFilter filter);
    void openSettings(std::optional<SettingsSection> section, std::optional<QString> anchor = {});
    void reopen();

    // Hands the request to the window's modal stack (anything with
    // `std::optional<Outcome> handle(const PortalRouteRequest&)`). A request
    // it has already handled gives no outcome and changes nothing; otherwise
    // the scroll anchor is used up.
    template <typename ModalStack>
    auto apply(const PortalRouteRequest& request, ModalStack& modal)
    {
        auto outcome = modal.handle(request);
        if (outcome && m_scrollTarget)
            setScrollTarget(std::nullopt);
        return outcome;
    }

signals:
    void tabChanged();
    void scrollTargetChanged();
    void dictionaryFilterChanged();
    void routeRequestChanged();

private:
    void assignTab(SettingsTab tab);
    void issue(decltype(PortalRouteRequest::kind) kind);

    SettingsTab m_tab = SettingsTab::setup;
    std::optional<QString> m_scrollTarget;
    std::optional<DictionaryFilter> m_dictionaryFilter;
    std::optional<PortalRouteRequest> m_routeRequest;
    qint64 m_requestCount = 0;
    bool m_routing = false;
};
