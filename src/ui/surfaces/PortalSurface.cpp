#include "ui/surfaces/PortalSurface.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace {

struct SurfaceKey {
    QSize pixels;
    int radius; // quarter pixels
    int borderWidth; // quarter pixels
    QRgb fill;
    QRgb border;
    qreal scale;
    bool operator==(const SurfaceKey&) const = default;
};

size_t qHash(const SurfaceKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.pixels.width(), key.pixels.height(), key.radius, key.borderWidth, key.fill, key.border,
                      key.scale);
}

void draw(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
          double borderWidth)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath shape;
    shape.addRoundedRect(rect, radius, radius);
    if (fill.alpha() > 0)
        painter.fillPath(shape, fill);
    if (border.isValid() && border.alpha() > 0) {
        const double inset = borderWidth / 2;
        painter.setPen(QPen(border, borderWidth));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(rect.adjusted(inset, inset, -inset, -inset), radius - inset, radius - inset);
    }
    painter.restore();
}

bool whole(double value)
{
    return std::abs(value - std::round(value)) < 1e-6;
}

}

namespace PortalSurface {

void paint(QPainter& painter, const QRectF& rect, double radius, const QColor& fill, const QColor& border,
           double borderWidth)
{
    if (rect.isEmpty())
        return;
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    const QTransform& transform = painter.worldTransform();
    const QPointF origin = transform.map(rect.topLeft()) * scale;
    // The kept image matches the direct drawing only where it lands on whole
    // device pixels and nothing scales or turns it.
    if (!transform.isAffine() || transform.type() > QTransform::TxTranslate || !whole(origin.x())
        || !whole(origin.y()) || !whole(rect.width() * scale) || !whole(rect.height() * scale)) {
        draw(painter, rect, radius, fill, border, borderWidth);
        return;
    }
    // Main thread only, as painting is.
    static QCache<SurfaceKey, QImage> kept(16 << 20);
    const SurfaceKey key{(rect.size() * scale).toSize(),
                         int(std::lround(radius * 4)),
                         int(std::lround(borderWidth * 4)),
                         fill.rgba(),
                         border.isValid() ? border.rgba() : 0,
                         scale};
    if (const QImage* image = kept.object(key)) {
        painter.drawImage(rect.topLeft(), *image);
        return;
    }
    QImage image(key.pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    {
        QPainter inner(&image);
        draw(inner, QRectF(QPointF(0, 0), rect.size()), radius, fill, border, borderWidth);
    }
    painter.drawImage(rect.topLeft(), image);
    kept.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}

}
