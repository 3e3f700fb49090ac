#pragma once
// The panel on the leading side of the main window: the brand, one row per
// page, the status card and the Account, Help and Settings buttons. Every
// click becomes a route request of the routing state; the rail never moves
// the window itself.
#include "hub/window/HubContext.h"
#include "navigation/HubPage.h"
#include "onboarding/DictationReadiness.h"

#include <QWidget>

class IconButton;
class PortalControllerStatus;
class PortalRailItem;
class RailStatusCard;

class PortalRail final : public QWidget {
public:
    PortalRail(const HubContext& context, PortalControllerStatus& status, QWidget* parent = nullptr);

    void setPage(HubPage page);
    void setReadiness(DictationReadiness readiness);
    void setTitleBarInset(double inset);
    // Recomputes the card and the Settings badge from their sources.
    void refresh();

    QList<PortalRailItem*> items() const { return m_items; }
    RailStatusCard* statusCard() const { return m_card; }
    IconButton* settingsButton() const { return m_settings; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const HubContext& m_context;
    PortalControllerStatus& m_status;
    DictationReadiness m_readiness = DictationReadiness::setup;
    QList<PortalRailItem*> m_items;
    RailStatusCard* m_card;
    IconButton* m_settings;
};
