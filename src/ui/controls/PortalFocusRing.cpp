#include "ui/controls/PortalFocusRing.h"

#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"

#include <QPainter>
#include <QWidget>

namespace PortalFocusRing {

void paint(QPainter& painter, const QWidget* control, const QRectF& shape, double radius)
{
    if (!control->hasFocus())
        return;
    const double ring = Portal::Metrics::focusRingWidth;
    painter.save();
    painter.setOpacity(1);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Portal::color(Portal::Tokens::focusRing).resolve(control), ring));
    painter.setBrush(Qt::NoBrush);
    const double inner = std::max(0.0, radius - ring / 2);
    painter.drawRoundedRect(shape.adjusted(ring / 2, ring / 2, -ring / 2, -ring / 2), inner, inner);
    painter.restore();
}

}
