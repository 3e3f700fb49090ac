#include "ui/controls/PortalGlyph.h"

#include <QCache>
#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cmath>
#include <memory>

// Resources of a static library are registered by hand.
static void loadIcons()
{
    Q_INIT_RESOURCE(ui);
}

namespace {

// Renderers parse their file once and are kept for the process (main thread only).
QSvgRenderer* renderer(const QString& name)
{
    static const bool loaded = (loadIcons(), true);
    Q_UNUSED(loaded);
    static QHash<QString, std::shared_ptr<QSvgRenderer>> renderers;
    auto found = renderers.constFind(name);
    if (found != renderers.constEnd())
        return found->get();
    auto made = std::make_shared<QSvgRenderer>(QStringLiteral(":/ui/icons/") + name + QStringLiteral(".svg"));
    renderers.insert(name, made);
    return made.get();
}

// One tinted icon at one size in device pixels.
struct TintedKey {
    QString name;
    QSize pixels;
    QRgb colour;
    qreal scale;
    bool operator==(const TintedKey&) const = default;
};

size_t qHash(const TintedKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.name, key.pixels.width(), key.pixels.height(), key.colour, key.scale);
}

QImage tintedImage(QSvgRenderer& svg, QSize pixels, const QColor& colour, qreal scale)
{
    QImage image(pixels, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        svg.render(&inner);
        inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
        inner.fillRect(image.rect(), colour);
    }
    image.setDevicePixelRatio(scale);
    return image;
}

QSize devicePixels(const QRectF& rect, qreal scale)
{
    return QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale)));
}

qreal deviceScale(const QPainter& painter)
{
    return painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
}

}

namespace PortalGlyph {

bool exists(const QString& name)
{
    return renderer(name)->isValid();
}

void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    QSvgRenderer& svg = *renderer(name);
    if (!svg.isValid() || rect.isEmpty())
        return;
    // Views repaint the same few icons in the same sizes and colours over and
    // over: each tinted image is drawn once and kept (main thread only).
    static QCache<TintedKey, QImage> tinted(4 << 20);
    const qreal scale = deviceScale(painter);
    const TintedKey key{name, devicePixels(rect, scale), colour.rgba(), scale};
    if (const QImage* kept = tinted.object(key))
        return painter.drawImage(rect.topLeft(), *kept);
    const QImage image = tintedImage(svg, key.pixels, colour, scale);
    painter.drawImage(rect.topLeft(), image);
    tinted.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}

void paintTinted(QPainter& painter, QSvgRenderer& svg, const QRectF& rect, const QColor& colour)
{
    if (!svg.isValid() || rect.isEmpty())
        return;
    const qreal scale = deviceScale(painter);
    painter.drawImage(rect.topLeft(), tintedImage(svg, devicePixels(rect, scale), colour, scale));
}

}
