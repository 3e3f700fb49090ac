#pragma once
// The panel on the leading side of the main window: the brand, one row per
// page, the status card and the Account, Help and Settings buttons. Every
// click becomes a route request of the routing state; the rail never moves
// the window itself.
#include "hub/window/HubContext.h"
#include "navigation/HubPage.h"
#include "onboarding/DictationReadiness.h"

#include <QWidget>
#include <memory>
#include <optional>

class ClockTween;
class IconButton;
class PortalControllerStatus;
class PortalRailItem;
class RailStatusCard;

class PortalRail final : public QWidget {
public:
    PortalRail(const HubContext& context, PortalControllerStatus& status, QWidget* parent = nullptr);
    ~PortalRail() override;

    void setPage(HubPage page);
    void setReadiness(DictationReadiness readiness);
    void setTitleBarInset(double inset);
    // Recomputes the card and the Settings badge from their sources.
    void refresh();

    QList<PortalRailItem*> items() const { return m_items; }
    RailStatusCard* statusCard() const { return m_card; }
    IconButton* settingsButton() const { return m_settings; }
    // Where the selection highlight is drawn now: it slides from the old
    // page's row to the new one (at once when animations are off or motion
    // is reduced).
    QRectF highlightRect() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    PortalRailItem* selectedItem() const;

    const HubContext& m_context;
    PortalControllerStatus& m_status;
    DictationReadiness m_readiness = DictationReadiness::setup;
    QList<PortalRailItem*> m_items;
    RailStatusCard* m_card;
    IconButton* m_settings;
    std::unique_ptr<ClockTween> m_slide;
    // The slide's start and how far it has come; none once it has arrived.
    std::optional<QRectF> m_slideFrom;
    double m_slideProgress = 1;
};
