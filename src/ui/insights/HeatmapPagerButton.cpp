#include "ui/insights/HeatmapPagerButton.h"

#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/PortalColor.h"

#include "product/L10n.h"

#include <QPainter>
#include <QPainterPath>

HeatmapPagerButton::HeatmapPagerButton(Direction direction, const QString& label, QWidget* parent)
    : QAbstractButton(parent)
    , m_direction(direction)
{
    setAccessibleName(L10n::show(label));
    setToolTip(L10n::show(label));
    setFixedSize(sizeHint());
}

void HeatmapPagerButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void HeatmapPagerButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void HeatmapPagerButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setOpacity(isEnabled() ? 1 : 0.3);
    const bool lit = m_hovering && isEnabled();
    if (lit) {
        QPainterPath shape;
        shape.addRoundedRect(QRectF(rect()), 6, 6);
        painter.fillPath(shape, Portal::color(Portal::Tokens::hover).resolve(this));
    }
    // The product's one chevron points down: turned a quarter either way.
    const double glyph = 11;
    painter.translate(width() / 2.0, height() / 2.0);
    painter.rotate(m_direction == Direction::earlier ? 90 : -90);
    PortalGlyph::paint(painter, QStringLiteral("chevron-down"), QRectF(-glyph / 2, -glyph / 2, glyph, glyph),
                       Portal::color(lit ? Portal::Tokens::ink1 : Portal::Tokens::ink2).resolve(this));
}
