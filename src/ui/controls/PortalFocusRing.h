#pragma once
// The keyboard-focus halo of the shared controls: a band of the focus-ring
// colour, `Portal::Metrics::focusRingWidth` wide, drawn just inside the
// control's own rectangle so the control keeps the size the layouts give it.
#include <QRectF>

class QPainter;
class QWidget;

namespace PortalFocusRing {

// Draws the ring for `control` around `shape` with the shape's corner
// `radius` (half the height for a capsule), only while it has the focus.
void paint(QPainter& painter, const QWidget* control, const QRectF& shape, double radius);

}
