#include "meeting/windows/MeetingPane.h"

#include "ui/surfaces/PortalSurface.h"

#include <QPainter>

MeetingPane::MeetingPane(DynamicColor fill, QWidget* parent)
    : QWidget(parent)
    , m_fill(std::move(fill))
{
}

void MeetingPane::setFill(DynamicColor fill)
{
    m_fill = std::move(fill);
    update();
}

void MeetingPane::setRounded(double radius, std::optional<DynamicColor> border)
{
    m_radius = radius;
    m_border = std::move(border);
    update();
}

void MeetingPane::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    if (m_radius <= 0 && !m_border) {
        painter.fillRect(rect(), m_fill.resolve(this));
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    PortalSurface::paint(painter, QRectF(rect()), m_radius, m_fill.resolve(this),
                         m_border ? m_border->resolve(this) : QColor());
}
