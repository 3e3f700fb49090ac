#include "overlay/chrome/OverlayGlow.h"

#include <QHash>
#include <QRadialGradient>
#include <cmath>

namespace {

// One pass of a box blur along rows (or columns) of premultiplied pixels.
void boxPass(QImage& image, int radius, bool horizontal)
{
    const int width = image.width();
    const int height = image.height();
    const int lines = horizontal ? height : width;
    const int length = horizontal ? width : height;
    std::vector<QRgb> line(static_cast<std::size_t>(length));
    const int window = 2 * radius + 1;
    for (int l = 0; l < lines; ++l) {
        auto pixel = [&](int i) -> QRgb& {
            return horizontal ? reinterpret_cast<QRgb*>(image.scanLine(l))[i]
                              : reinterpret_cast<QRgb*>(image.scanLine(i))[l];
        };
        for (int i = 0; i < length; ++i)
            line[std::size_t(i)] = pixel(i);
        int sums[4] = {0, 0, 0, 0};
        auto addAt = [&](int i, int sign) {
            if (i < 0 || i >= length)
                return;
            const QRgb v = line[std::size_t(i)];
            sums[0] += sign * qAlpha(v);
            sums[1] += sign * qRed(v);
            sums[2] += sign * qGreen(v);
            sums[3] += sign * qBlue(v);
        };
        for (int i = -radius; i <= radius; ++i)
            addAt(i, 1);
        for (int i = 0; i < length; ++i) {
            pixel(i) = qRgba(sums[1] / window, sums[2] / window, sums[3] / window, sums[0] / window);
            addAt(i - radius, -1);
            addAt(i + radius + 1, 1);
        }
    }
}

QHash<QString, QImage>& cache()
{
    static QHash<QString, QImage> images;
    return images;
}

}

namespace OverlayGlow {

void paintUnblurred(QPainter& painter, const QPointF& centre, const QColor& accent)
{
    QColor inner = accent;
    inner.setAlphaF(0.95f);
    QColor outer = accent;
    outer.setAlphaF(0);
    QRadialGradient ramp(centre, 58);
    ramp.setColorAt(0, inner);
    ramp.setColorAt(1, outer);
    painter.setPen(Qt::NoPen);
    painter.setBrush(ramp);
    painter.drawEllipse(
        QRectF(centre.x() - size.width() / 2, centre.y() - size.height() / 2, size.width(), size.height()));
}

QImage image(const OverlayChromeStyle::Components& colour, double padding, double scale)
{
    QString key;
    for (const double component : colour)
        key += QString::number(component) + u',';
    key += QString::number(padding) + u',' + QString::number(scale);
    const auto found = cache().constFind(key);
    if (found != cache().constEnd())
        return *found;

    const QSize pixels(int(std::lround((size.width() + 2 * padding) * scale)),
                       int(std::lround((size.height() + 2 * padding) * scale)));
    QImage glow(pixels, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter painter(&glow);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(scale, scale);
        paintUnblurred(painter, QPointF(size.width() / 2 + padding, size.height() / 2 + padding),
                       OverlayChromeStyle::color(colour));
    }
    // Three box passes each way come close to a Gaussian of the blur radius.
    const int radius = std::max(1, int(std::lround(blurRadius * scale / 3)));
    for (int pass = 0; pass < 3; ++pass) {
        boxPass(glow, radius, true);
        boxPass(glow, radius, false);
    }
    glow.setDevicePixelRatio(scale);
    cache().insert(key, glow);
    return glow;
}

}
