#include "hub/window/PortalPopSurface.h"

#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QPainterPath>

PortalPopSurface::PortalPopSurface(double radius, QWidget* parent)
    : QWidget(parent)
    , m_radius(radius)
{
}

void PortalPopSurface::setContent(QWidget* content)
{
    if (m_content == content)
        return;
    m_content = content;
    if (content) {
        content->setParent(this);
        content->setGeometry(rect());
        content->show();
    }
}

void PortalPopSurface::resizeEvent(QResizeEvent*)
{
    if (m_content)
        m_content->setGeometry(rect());
}

void PortalPopSurface::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), m_radius, m_radius);
    painter.fillPath(shape, color(Tokens::card).resolve(this));
    painter.setPen(QPen(color(Tokens::line).resolve(this), 1));
    painter.drawPath(shape);
}
