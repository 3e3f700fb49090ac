#pragma once
// The overlay's glyphs: SVG drawings of this product (resources/overlay/icons)
// tinted with one colour.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;

namespace OverlayIcon {

// `name` is the file name without ".svg" ("mic", "globe", "xmark"...).
void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour);

}
