#include "ui/insights/InsightsInfoButton.h"

#include "usage/InsightsCopy.h"

#include "ui/controls/PortalGlyph.h"
#include "ui/tokens/PortalColor.h"

#include "product/L10n.h"

#include <QPainter>
#include <QPainterPath>

InsightsInfoButton::InsightsInfoButton(QWidget* parent)
    : QAbstractButton(parent)
{
    const QString label = L10n::show(InsightsCopy::methodButton());
    setAccessibleName(label);
    setToolTip(label);
    setObjectName(QStringLiteral("usage-methodology"));
    setCursor(Qt::ArrowCursor);
    setFixedSize(sizeHint());
}

void InsightsInfoButton::enterEvent(QEnterEvent* event)
{
    m_hovering = true;
    update();
    QAbstractButton::enterEvent(event);
}

void InsightsInfoButton::leaveEvent(QEvent* event)
{
    m_hovering = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void InsightsInfoButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), 6, 6);
    if (isDown())
        painter.fillPath(shape, Portal::color(Portal::Tokens::selected).resolve(this));
    else if (m_hovering)
        painter.fillPath(shape, Portal::color(Portal::Tokens::hover).resolve(this));
    const QColor ink = Portal::color(m_hovering ? Portal::Tokens::ink1 : Portal::Tokens::ink3).resolve(this);
    const double glyph = 12.5;
    PortalGlyph::paint(painter, QStringLiteral("info-circle"),
                       QRectF((width() - glyph) / 2, (height() - glyph) / 2, glyph, glyph), ink);
}
