#pragma once
// The overlay's capsules: a rounded shape whose radius is half its height,
// filled, or stroked inside its edge.
#include <QColor>
#include <QRectF>

class QPainter;

namespace OverlayShapes {

void fillCapsule(QPainter& painter, const QRectF& rect, const QColor& colour);
// A line of `width` drawn inside the capsule's edge.
void strokeCapsuleInside(QPainter& painter, const QRectF& rect, const QColor& colour, double width);

}
