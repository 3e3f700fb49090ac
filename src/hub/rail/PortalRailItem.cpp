#include "hub/rail/PortalRailItem.h"

#include "product/L10n.h"
#include "ui/controls/PortalFocusRing.h"
#include "ui/controls/PortalGlyph.h"
#include "ui/controls/PortalHoverState.h"
#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextStyle.h"

#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

PortalRailItem::PortalRailItem(HubPage page, QWidget* parent)
    : QAbstractButton(parent)
    , m_page(page)
    , m_hover(new PortalHoverState(this))
{
    setAccessibleName(HubPages::title(page));
    setObjectName(u"rail-"_s + enumRow(page).raw.toString());
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void PortalRailItem::setSelected(bool selected)
{
    if (m_selected == selected)
        return;
    m_selected = selected;
    // Checked is how assistive technologies learn the row is the selected one.
    setCheckable(selected);
    setChecked(selected);
    update();
}

bool PortalRailItem::hovered() const
{
    return m_hover->hovered();
}

QString PortalRailItem::hint() const
{
    const auto digit = HubPages::shortcutDigit(m_page);
    return digit ? u"Ctrl+"_s + *digit : QString();
}

QString PortalRailItem::glyphName(HubPage page)
{
    switch (page) {
    case HubPage::home:
        return u"house"_s;
    case HubPage::history:
        return u"clock"_s;
    case HubPage::dictionary:
        return u"book"_s;
    case HubPage::preferences:
        return u"sliders"_s;
    }
    return {};
}

QSize PortalRailItem::sizeHint() const
{
    return {int(Portal::Metrics::railPanel - 2 * Portal::Metrics::railSidePadding),
            int(Portal::Metrics::navItemHeight)};
}

void PortalRailItem::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF bounds = rect();
    const bool hovering = m_hover->hovered();
    QPainterPath shape;
    shape.addRoundedRect(bounds, Radius::nav, Radius::nav);
    // The rail draws the selection highlight, so it can slide between rows.
    if (!m_selected && hovering)
        painter.fillPath(shape, color(Tokens::hover).resolve(this));
    if (hasFocus())
        PortalFocusRing::paint(painter, this, bounds, Radius::nav);

    const double glyph = Metrics::navGlyph;
    const QRectF glyphRect(Metrics::navItemPadding + 1.5, (bounds.height() - (glyph - 2)) / 2, glyph - 2, glyph - 2);
    const QColor glyphColour = color(m_selected     ? Tokens::greenText
                                         : hovering ? Tokens::ink2
                                                    : Tokens::ink3)
                                   .resolve(this);
    PortalGlyph::paint(painter, glyphName(m_page), glyphRect, glyphColour);

    const double textLeft = Metrics::navItemPadding + glyph + 3 + Metrics::navItemGap;
    painter.setFont(TextStyle::navLabel.font());
    painter.setPen(color(m_selected || hovering ? Tokens::ink1 : Tokens::ink2).resolve(this));
    painter.drawText(QRectF(textLeft, 0, bounds.width() - textLeft - Metrics::navItemPadding, bounds.height()),
                     Qt::AlignVCenter | Qt::AlignLeft, HubPages::title(m_page));
    if (hovering && !hint().isEmpty()) {
        painter.setFont(HubFont::make(11.5));
        painter.setPen(color(Tokens::ink4).resolve(this));
        painter.drawText(bounds.adjusted(0, 0, -Metrics::navItemPadding, 0), Qt::AlignVCenter | Qt::AlignRight, hint());
    }
}
