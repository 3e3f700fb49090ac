#pragma once
// The glyphs of the shared controls: SVG icons drawn for this product
// (resources/ui/icons, named after what they show), tinted with the colour of
// the text beside them when painted.
#include <QColor>
#include <QRectF>
#include <QString>

class QPainter;
class QSvgRenderer;

namespace PortalGlyph {

// Whether an icon of that name exists.
bool exists(const QString& name);

// Draws the icon `name` into `rect` in `colour`, sharp at the painter's
// device pixel ratio. An unknown name draws nothing.
void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour);

// Draws `svg` into `rect` in `colour`, for glyphs kept elsewhere (the overlay's).
void paintTinted(QPainter& painter, QSvgRenderer& svg, const QRectF& rect, const QColor& colour);

}
