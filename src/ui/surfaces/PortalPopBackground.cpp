#include "ui/surfaces/PortalPopBackground.h"

#include "ui/surfaces/PortalBackdrop.h"
#include "ui/surfaces/PortalShadow.h"
#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

using namespace Portal;

constexpr double ringWidth = 0.5;

PortalShadow farShadow(Appearance look)
{
    return {color(Tokens::popShadow).resolve(look), 12, QPointF(0, 16)};
}

PortalShadow nearShadow(Appearance look)
{
    return {color(Tokens::popShadowNear).resolve(look), 4, QPointF(0, 3)};
}

}

namespace PortalPopBackground {

QMarginsF reach()
{
    const QMarginsF far = farShadow(Appearance::light).reach();
    const QMarginsF near = nearShadow(Appearance::light).reach();
    const double ring = ringWidth;
    return QMarginsF(std::max({far.left(), near.left(), ring}), std::max({far.top(), near.top(), ring}),
                     std::max({far.right(), near.right(), ring}), std::max({far.bottom(), near.bottom(), ring}));
}

void paint(QPainter& painter, const QRectF& surface, double radius, const QColor& fill, Appearance look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    farShadow(look).paint(painter, surface, radius);
    nearShadow(look).paint(painter, surface, radius);
    QPainterPath shape;
    shape.addRoundedRect(surface, radius, radius);
    painter.fillPath(shape, fill);
    // The hairline is centred a quarter pixel outside the fill, so it lies
    // just beyond the surface's edge.
    const double out = ringWidth / 2;
    painter.setPen(QPen(color(Tokens::popRing).resolve(look), ringWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(surface.adjusted(-out, -out, out, out), radius + out, radius + out);
    painter.restore();
}

PortalBackdrop* attach(QWidget* view, double radius, DynamicColor fill)
{
    if (!fill.light.isValid())
        fill = color(Tokens::card);
    const QMarginsF room = reach();
    const QMargins outset(qCeil(room.left()), qCeil(room.top()), qCeil(room.right()), qCeil(room.bottom()));
    return new PortalBackdrop(view, outset, [view, radius, fill](QPainter& painter, const QRectF& surface) {
        const Appearance look = Appearances::of(view);
        paint(painter, surface, radius, fill.resolve(look), look);
    });
}

}
