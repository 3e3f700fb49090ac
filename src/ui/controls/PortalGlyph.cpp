#include "ui/controls/PortalGlyph.h"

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

}

namespace PortalGlyph {

bool exists(const QString& name)
{
    return renderer(name)->isValid();
}

void paint(QPainter& painter, const QString& name, const QRectF& rect, const QColor& colour)
{
    paintTinted(painter, *renderer(name), rect, colour);
}

void paintTinted(QPainter& painter, QSvgRenderer& svg, const QRectF& rect, const QColor& colour)
{
    if (!svg.isValid() || rect.isEmpty())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;
    QImage image(QSize(int(std::ceil(rect.width() * scale)), int(std::ceil(rect.height() * scale))),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    {
        QPainter inner(&image);
        inner.setRenderHint(QPainter::Antialiasing);
        svg.render(&inner);
        inner.setCompositionMode(QPainter::CompositionMode_SourceIn);
        inner.fillRect(image.rect(), colour);
    }
    image.setDevicePixelRatio(scale);
    painter.drawImage(rect.topLeft(), image);
}

}
