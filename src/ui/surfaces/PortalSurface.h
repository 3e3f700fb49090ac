#pragma once
// A control's rounded surface: the filled rounded rectangle and the 1-pixel
// border drawn inside its edge, as pills, selects and key caps draw them.
// Filling an antialiased rounded shape is most of what painting a control
// costs, and controls repaint the same few surfaces over and over: each is
// drawn once into an image of its size and kept.
#include <QColor>
#include <QRectF>

class QPainter;

namespace PortalSurface {

// Paints the rounded rectangle `rect` with corner `radius` filled with
// `fill` and, when `border` is not transparent, a border of `borderWidth`
// inside its edge.
void paint(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border = {},
           double borderWidth = 1);

}
