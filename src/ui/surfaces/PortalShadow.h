#pragma once
// A soft drop shadow of a rounded rectangle, as floating surfaces and raised
// controls cast it: the shape in the shadow's colour, blurred by `blur`
// logical pixels and moved by `offset`. The blurred image of each size is
// made once and kept, so repainting a surface costs one image draw.
#include <QColor>
#include <QMarginsF>
#include <QPointF>
#include <QRectF>

class QPainter;

struct PortalShadow {
    QColor colour;
    // The blur radius in logical pixels (the shadow fades over about 1.5 times it).
    double blur = 0;
    QPointF offset;

    // How far past the shape the shadow reaches on each side.
    QMarginsF reach() const;

    // Paints the shadow of the rounded rectangle `shape` (corner `radius`).
    void paint(QPainter& painter, const QRectF& shape, double radius) const;
};
