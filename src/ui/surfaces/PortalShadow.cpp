#include "ui/surfaces/PortalShadow.h"

#include <QCache>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <vector>

namespace {

// A Gaussian blur is well approximated by three box blurs; each spreads the
// shape by its radius, so together they reach about 1.5 times the blur.
constexpr int passes = 3;
constexpr double reachPerBlur = 1.5;

// One pass of a box blur of `radius` pixels over a row or column of `count`
// alpha values `stride` bytes apart.
void boxBlurLine(uchar* data, int count, int stride, int radius, std::vector<int>& scratch)
{
    scratch.resize(std::size_t(count));
    for (int i = 0; i < count; ++i)
        scratch[std::size_t(i)] = data[i * stride];
    const int window = 2 * radius + 1;
    int sum = 0;
    for (int i = -radius; i <= radius; ++i)
        sum += (i >= 0 && i < count) ? scratch[std::size_t(i)] : 0;
    for (int i = 0; i < count; ++i) {
        data[i * stride] = uchar(sum / window);
        const int out = i - radius;
        const int in = i + radius + 1;
        if (out >= 0)
            sum -= scratch[std::size_t(out)];
        if (in < count)
            sum += scratch[std::size_t(in)];
    }
}

void blur(QImage& alpha, int radius)
{
    if (radius <= 0)
        return;
    std::vector<int> scratch;
    uchar* bits = alpha.bits();
    const int stride = int(alpha.bytesPerLine());
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < alpha.height(); ++y)
            boxBlurLine(bits + y * stride, alpha.width(), 1, radius, scratch);
        for (int x = 0; x < alpha.width(); ++x)
            boxBlurLine(bits + x, alpha.height(), stride, radius, scratch);
    }
}

struct ShadowKey {
    QSize shape; // device pixels
    int radius; // device pixels of the corner, times 4
    int blur; // device pixels of the blur, times 4
    QRgb colour;
    qreal scale;
    bool operator==(const ShadowKey&) const = default;
};

size_t qHash(const ShadowKey& key, size_t seed = 0)
{
    return qHashMulti(seed, key.shape.width(), key.shape.height(), key.radius, key.blur, key.colour, key.scale);
}

// The shadow image of a shape of `size` logical pixels, blurred, tinted,
// with `reach` around it.
QImage shadowImage(const QSizeF& size, double radius, double blurRadius, double reach, const QColor& colour,
                   qreal scale)
{
    const QSize pixels(int(std::ceil((size.width() + 2 * reach) * scale)),
                       int(std::ceil((size.height() + 2 * reach) * scale)));
    QImage drawn(pixels, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    {
        QPainter shape(&drawn);
        shape.setRenderHint(QPainter::Antialiasing);
        shape.scale(scale, scale);
        QPainterPath path;
        path.addRoundedRect(QRectF(QPointF(reach, reach), size), radius, radius);
        shape.fillPath(path, QColor(0, 0, 0, 255));
    }
    QImage alpha = drawn.convertToFormat(QImage::Format_Alpha8);
    // The three passes together spread about as far as a Gaussian of
    // deviation blur / 2 does.
    blur(alpha, int(std::lround(blurRadius * scale / 2)));
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(Qt::transparent);
    {
        QPainter tint(&tinted);
        tint.drawImage(0, 0, alpha);
        tint.setCompositionMode(QPainter::CompositionMode_SourceIn);
        tint.fillRect(tinted.rect(), colour);
    }
    tinted.setDevicePixelRatio(scale);
    return tinted;
}

}

QMarginsF PortalShadow::reach() const
{
    const double spread = blur * reachPerBlur;
    return QMarginsF(std::max(0.0, spread - offset.x()), std::max(0.0, spread - offset.y()),
                     std::max(0.0, spread + offset.x()), std::max(0.0, spread + offset.y()));
}

void PortalShadow::paint(QPainter& painter, const QRectF& shape, double radius) const
{
    if (colour.alpha() == 0 || shape.isEmpty())
        return;
    const double spread = blur * reachPerBlur;
    const qreal scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    // Surfaces are repainted at the same few sizes: each shadow is blurred
    // once and kept (main thread only).
    static QCache<ShadowKey, QImage> kept(8 << 20);
    const ShadowKey key{(shape.size() * scale).toSize(), int(std::lround(radius * 4)), int(std::lround(blur * 4)),
                        colour.rgba(), scale};
    const QPointF origin = shape.topLeft() + offset - QPointF(spread, spread);
    if (const QImage* image = kept.object(key)) {
        painter.drawImage(origin, *image);
        return;
    }
    const QImage image = shadowImage(shape.size(), radius, blur, spread, colour, scale);
    painter.drawImage(origin, image);
    kept.insert(key, new QImage(image), std::max<qsizetype>(1, image.sizeInBytes()));
}
