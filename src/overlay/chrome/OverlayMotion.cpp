#include "overlay/chrome/OverlayMotion.h"

#include "overlay/layers/Layer.h"

#include <cmath>

namespace OverlayMotion {

void addGeometry(Layer& layer, const QRectF& from, const QRectF& to, bool centredBounds, double previousRadius,
                 double radius, int serial, Clock::Duration duration, TimingFunction timing, Clock::Duration now)
{
    constexpr double tolerance = 0.001;
    const QString suffix = QString::number(serial);
    auto add = [&](LayerProperty property, LayerValue offset, LayerValue zero, const QString& name) {
        LayerAnimation animation
            = LayerAnimation::basic(property, std::move(offset), std::move(zero), duration, timing);
        animation.additive = true;
        layer.addAnimation(std::move(animation), QStringLiteral("overlay-") + name + u'-' + suffix, now);
    };
    const double dw = from.width() - to.width();
    const double dh = from.height() - to.height();
    if (std::abs(dw) > tolerance || std::abs(dh) > tolerance) {
        const QPointF origin = centredBounds ? QPointF(-dw / 2, -dh / 2) : QPointF(0, 0);
        add(LayerProperty::bounds, QRectF(origin, QSizeF(dw, dh)), QRectF(), QStringLiteral("bounds"));
    }
    const double dx = from.center().x() - to.center().x();
    const double dy = from.center().y() - to.center().y();
    if (std::abs(dx) > tolerance || std::abs(dy) > tolerance)
        add(LayerProperty::position, QPointF(dx, dy), QPointF(), QStringLiteral("position"));
    const double dr = previousRadius - radius;
    if (std::abs(dr) > tolerance)
        add(LayerProperty::cornerRadius, dr, 0.0, QStringLiteral("cornerRadius"));
}

}
