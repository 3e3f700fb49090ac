#include "overlay/layers/LayerValue.h"

#include <algorithm>

namespace {

double mix(double a, double b, double p)
{
    return a + (b - a) * p;
}

QColor mixColour(const QColor& a, const QColor& b, double p)
{
    QColor out;
    out.setRgbF(float(mix(a.redF(), b.redF(), p)), float(mix(a.greenF(), b.greenF(), p)),
                float(mix(a.blueF(), b.blueF(), p)), float(mix(a.alphaF(), b.alphaF(), p)));
    return out;
}

QPainterPath mixPath(const QPainterPath& a, const QPainterPath& b, double p)
{
    if (a.elementCount() != b.elementCount())
        return p < 1 ? a : b;
    QPainterPath out = b;
    for (int i = 0; i < a.elementCount(); ++i) {
        const auto ea = a.elementAt(i);
        const auto eb = b.elementAt(i);
        if (ea.type != eb.type)
            return p < 1 ? a : b;
        out.setElementPositionAt(i, mix(ea.x, eb.x, p), mix(ea.y, eb.y, p));
    }
    return out;
}

float clampUnit(double v)
{
    return float(std::clamp(v, 0.0, 1.0));
}

}

namespace LayerValues {

LayerValue interpolate(const LayerValue& from, const LayerValue& to, double p)
{
    if (from.index() != to.index())
        return p < 1 ? from : to;
    if (const auto* a = std::get_if<double>(&from))
        return mix(*a, std::get<double>(to), p);
    if (const auto* a = std::get_if<QPointF>(&from)) {
        const QPointF b = std::get<QPointF>(to);
        return QPointF(mix(a->x(), b.x(), p), mix(a->y(), b.y(), p));
    }
    if (const auto* a = std::get_if<QRectF>(&from)) {
        const QRectF b = std::get<QRectF>(to);
        return QRectF(mix(a->x(), b.x(), p), mix(a->y(), b.y(), p), mix(a->width(), b.width(), p),
                      mix(a->height(), b.height(), p));
    }
    if (const auto* a = std::get_if<QColor>(&from))
        return mixColour(*a, std::get<QColor>(to), p);
    return mixPath(std::get<QPainterPath>(from), std::get<QPainterPath>(to), p);
}

LayerValue add(const LayerValue& a, const LayerValue& b)
{
    if (a.index() != b.index())
        return a;
    if (const auto* x = std::get_if<double>(&a))
        return *x + std::get<double>(b);
    if (const auto* x = std::get_if<QPointF>(&a))
        return *x + std::get<QPointF>(b);
    if (const auto* x = std::get_if<QRectF>(&a)) {
        const QRectF y = std::get<QRectF>(b);
        return QRectF(x->x() + y.x(), x->y() + y.y(), x->width() + y.width(), x->height() + y.height());
    }
    if (const auto* x = std::get_if<QColor>(&a)) {
        const QColor y = std::get<QColor>(b);
        QColor out;
        out.setRgbF(clampUnit(x->redF() + y.redF()), clampUnit(x->greenF() + y.greenF()),
                    clampUnit(x->blueF() + y.blueF()), clampUnit(x->alphaF() + y.alphaF()));
        return out;
    }
    return a;
}

}
