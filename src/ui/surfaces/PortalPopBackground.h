#pragma once
// The surface of everything that floats over a page (toasts, sheets, the
// settings dialog, the window's overlay card): a rounded fill lifted by a far
// and a near soft shadow and edged by a hairline ring that lies just outside
// the fill. It changes neither the layout nor the clicks of the view it backs.
#include "ui/tokens/DynamicColor.h"

#include <QMarginsF>
#include <QRectF>

class PortalBackdrop;
class QPainter;
class QWidget;

namespace PortalPopBackground {

// How far the shadows and the ring reach past the surface on each side.
QMarginsF reach();

// Paints the surface `surface` with corner `radius` and `fill`, in `look`.
void paint(QPainter& painter, const QRectF& surface, double radius, const QColor& fill, Appearance look);

// Puts the surface behind `view`, on its geometry, in the view's look: a
// layer under it in its parent that follows it (nothing is drawn while the
// view is a window of its own). The layer dies with the view.
PortalBackdrop* attach(QWidget* view, double radius, DynamicColor fill = {});

}
