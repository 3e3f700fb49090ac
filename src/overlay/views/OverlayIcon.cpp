#include "overlay/views/OverlayIcon.h"

#include "ui/controls/PortalGlyph.h"

#include <QHash>
#include <QSvgRenderer>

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
    PortalGlyph::paintTinted(painter, *renderer(name), rect, colour);
}

}
