#include "overlay/views/CardChrome.h"

#include "overlay/model/OverlayModel.h"

#include <QPainter>
#include <QPainterPath>

namespace CardChrome {

void paint(QPainter& painter, const QRectF& rect, double cornerRadius, const QColor& stroke)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, cornerRadius, cornerRadius);
    painter.fillPath(shape, OverlayModel::card());
    QPainterPath edge;
    edge.addRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), cornerRadius - 0.5, cornerRadius - 0.5);
    painter.strokePath(edge, QPen(stroke, 1));
    painter.restore();
}

}
