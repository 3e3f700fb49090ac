#include "overlay/views/OverlayIcon.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cmath>

// Resources of a static library are registered by hand.
static void loadIcons()
{
    Q_INIT_RESOURCE(overlay);
}

namespace {

QSvgRenderer* renderer(const QString& name)
{
    static const bool loaded = (loadIcons(), true);
    Q_UNUSED(loaded);
    static QHash<QString, QSvgRenderer*> renderers;
    auto found = renderers.constFind(name);
    if (found != renderers.constEnd())
        return *found;
    auto* made = new QSvgRenderer(QStringLiteral(":/overlay/icons/") + name + QStringLiteral(".svg"));
    renderers.insert(name, made);
    return made;
}

}

namespace OverlayIcon {

void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    QSvgRenderer* svg = renderer(name);
    if (!svg->isValid() || rect.isEmpty())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image(QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        svg->render(&inner);
        inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
        inner.fillRect(image.rect(), colour);
    }
    image.setDevicePixelRatio(scale);
    painter.drawImage(rect.topLeft(), image);
}

}
