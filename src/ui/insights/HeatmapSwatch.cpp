#include "ui/insights/HeatmapSwatch.h"

#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace HeatmapSwatch {

namespace {

const Portal::Token& levelToken(int level)
{
    switch (std::clamp(level, 0, 4)) {
    case 0:
        return Portal::Tokens::hm0;
    case 1:
        return Portal::Tokens::hm1;
    case 2:
        return Portal::Tokens::hm2;
    case 3:
        return Portal::Tokens::hm3;
    default:
        return Portal::Tokens::hm4;
    }
}

void outline(QPainter& painter, const QRectF& rect, double radius, const QWidget* widget)
{
    // A 1-point line inside the shape.
    painter.setPen(QPen(Portal::color(Portal::Tokens::line).resolve(widget), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(rect.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}

}

void paintHatch(QPainter& painter, const QRectF& rect, const QColor& colour)
{
    const double step = 4 * std::sqrt(2.0);
    QPainterPath lines;
    for (double d = 0; d <= rect.width() + rect.height() + step; d += step) {
        lines.moveTo(rect.left() + d, rect.top());
        lines.lineTo(rect.left(), rect.top() + d);
    }
    painter.strokePath(lines, QPen(colour, 1.2));
}

void paint(QPainter& painter, const HeatmapLayout::Fill& fill, const QRectF& rect, double radius, const QWidget* widget)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    switch (fill.kind) {
    case HeatmapLayout::Fill::Kind::level:
        painter.fillPath(shape, Portal::color(levelToken(fill.level)).resolve(widget));
        break;
    case HeatmapLayout::Fill::Kind::future:
        outline(painter, rect, radius, widget);
        break;
    case HeatmapLayout::Fill::Kind::noData:
        painter.save();
        painter.setClipPath(shape);
        paintHatch(painter, rect, Portal::color(Portal::Tokens::hatch).resolve(widget));
        painter.restore();
        outline(painter, rect, radius, widget);
        break;
    }
    painter.restore();
}

}
