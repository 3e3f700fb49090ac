#include "overlay/views/OverlayShapes.h"

#include <QPainter>
#include <QPainterPath>

namespace OverlayShapes {

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    QPainterPath capsule;
    const double radius = rect.height() / 2;
    capsule.addRoundedRect(rect, radius, radius);
    painter.fillPath(capsule, colour);
}

void strokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& colour, double width)
{
    const QRectF inner = rect.adjusted(width / 2, width / 2, -width / 2, -width / 2);
    QPainterPath edge;
    const double radius = inner.height() / 2;
    edge.addRoundedRect(inner, radius, radius);
    painter.strokePath(edge, QPen(colour, width));
}

}
