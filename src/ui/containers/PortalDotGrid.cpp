#include "ui/containers/PortalDotGrid.h"

#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QPainter>
#include <QPainterPath>

PortalDotGrid::PortalDotGrid(QWidget* parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void PortalDotGrid::paint(QPainter& painter, const QSizeF& size, const QColor& colour)
{
    const double pitch = Portal::Metrics::dotGridSpacing;
    const double diameter = Portal::Metrics::dotGridDot;
    QPainterPath dots;
    dots.setFillRule(Qt::WindingFill);
    for (double y = pitch / 2; y < size.height(); y += pitch) {
        for (double x = pitch / 2; x < size.width(); x += pitch)
            dots.addEllipse(QRectF(x - diameter / 2, y - diameter / 2, diameter, diameter));
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(dots, colour);
    painter.restore();
}

void PortalDotGrid::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    paint(painter, size(), Portal::color(Portal::Tokens::dot).resolve(this));
}
