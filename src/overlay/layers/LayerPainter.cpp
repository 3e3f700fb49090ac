#include "overlay/layers/LayerPainter.h"

#include "overlay/layers/Layer.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

QPainterPath rounded(const QRectF& rect, double radius)
{
    QPainterPath path;
    const double r = std::clamp(radius, 0.0, std::min(rect.width(), rect.height()) / 2);
    path.addRoundedRect(rect, r, r);
    return path;
}

QLinearGradient brushFor(const Layer::Gradient& gradient, const QRectF& rect)
{
    QLinearGradient ramp(rect.x() + gradient.start.x() * rect.width(), rect.y() + gradient.start.y() * rect.height(),
                         rect.x() + gradient.end.x() * rect.width(), rect.y() + gradient.end.y() * rect.height());
    for (qsizetype i = 0; i < gradient.colors.size(); ++i) {
        const double at = i < gradient.locations.size()
            ? gradient.locations[i]
            : double(i) / double(std::max<qsizetype>(1, gradient.colors.size() - 1));
        ramp.setColorAt(std::clamp(at, 0.0, 1.0), gradient.colors[i]);
    }
    return ramp;
}

void paintContent(QPainter& painter, const Layer& layer, const QRectF& bounds, double radius, Clock::Duration now)
{
    const QColor background = layer.presentedColor(LayerProperty::backgroundColor, now);
    if (background.alpha() > 0)
        painter.fillPath(rounded(bounds, radius), background);
    if (layer.gradient)
        painter.fillPath(rounded(bounds, radius), brushFor(*layer.gradient, bounds));
    if (!layer.contents.isNull())
        painter.drawImage(bounds, layer.contents);
    if (layer.path) {
        const LayerValue value = layer.presented(LayerProperty::path, now);
        painter.fillPath(std::get<QPainterPath>(value), layer.fillColor);
    }
    if (!layer.sublayers().empty()) {
        painter.save();
        if (layer.masksToBounds)
            painter.setClipPath(rounded(bounds, radius), Qt::IntersectClip);
        std::vector<Layer*> ordered = layer.sublayers();
        std::stable_sort(ordered.begin(), ordered.end(),
                         [](const Layer* a, const Layer* b) { return a->zPosition < b->zPosition; });
        for (const Layer* child : ordered)
            LayerPainter::paint(painter, *child, now);
        painter.restore();
    }
    const double border = layer.presentedNumber(LayerProperty::borderWidth, now);
    const QColor borderColour = layer.presentedColor(LayerProperty::borderColor, now);
    if (border > 0 && borderColour.alpha() > 0) {
        // The border lies inside the edge.
        const QRectF inner = bounds.adjusted(border / 2, border / 2, -border / 2, -border / 2);
        painter.strokePath(rounded(inner, std::max(0.0, radius - border / 2)), QPen(borderColour, border));
    }
}

// A gradient mask: the content is drawn off-screen and keeps the mask's alpha.
void paintThroughGradient(QPainter& painter, const Layer& layer, const Layer& mask, const QRectF& bounds, double radius,
                          Clock::Duration now)
{
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QSize pixels(int(std::ceil(bounds.width() * scale)), int(std::ceil(bounds.height() * scale)));
    if (pixels.isEmpty())
        return;
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHints(painter.renderHints());
        inner.translate(-bounds.topLeft());
        paintContent(inner, layer, bounds, radius, now);
        inner.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        const QRectF maskRect = mask.presentedRect(now).translated(bounds.topLeft());
        inner.fillRect(maskRect, brushFor(*mask.gradient, maskRect));
    }
    painter.drawImage(bounds, image);
}

}

namespace LayerPainter {

void paint(QPainter& painter, const Layer& layer, Clock::Duration now)
{
    if (layer.hidden)
        return;
    const double opacity = layer.presentedNumber(LayerProperty::opacity, now);
    if (opacity <= 0)
        return;
    const QRectF bounds = layer.presentedBounds(now);
    const QPointF position = layer.presentedPosition(now);
    const double radius = layer.presentedNumber(LayerProperty::cornerRadius, now);

    painter.save();
    painter.translate(position.x() - layer.anchorPoint.x() * bounds.width() - bounds.x(),
                      position.y() - layer.anchorPoint.y() * bounds.height() - bounds.y());
    painter.setOpacity(painter.opacity() * std::min(1.0, opacity));
    const Layer* mask = layer.mask();
    if (mask && mask->gradient) {
        paintThroughGradient(painter, layer, *mask, bounds, radius, now);
    } else {
        if (mask) {
            const QRectF clip = mask->presentedRect(now).translated(bounds.topLeft());
            painter.setClipPath(rounded(clip, mask->presentedNumber(LayerProperty::cornerRadius, now)),
                                Qt::IntersectClip);
        }
        paintContent(painter, layer, bounds, radius, now);
    }
    painter.restore();
}

}
