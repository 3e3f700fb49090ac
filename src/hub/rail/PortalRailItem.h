#pragma once
// One page row of the rail: the page's glyph and title, the page shortcut
// shown while hovered, and the selection highlight.
#include "navigation/HubPage.h"

#include <QAbstractButton>

class PortalHoverState;

class PortalRailItem final : public QAbstractButton {
public:
    PortalRailItem(HubPage page, QWidget* parent = nullptr);

    HubPage page() const { return m_page; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    bool hovered() const;
    // The page shortcut as the rail shows it, "Ctrl+1"; empty without one.
    QString hint() const;
    static QString glyphName(HubPage page);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    HubPage m_page;
    bool m_selected = false;
    PortalHoverState* m_hover;
};
