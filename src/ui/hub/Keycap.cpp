#include "ui/hub/Keycap.h"

#include "product/L10n.h"
#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"
#include "ui/type/PortalTextRun.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double radius = 6;
constexpr double sidePadding = 10;
constexpr double capMinWidth = 40;
constexpr double capHeight = 34;
// The hard shadow under the plate.
constexpr double shadowDrop = 1.5;

QFont capFont()
{
    return HubFont::make(17, QFont::DemiBold);
}

}

Keycap::Keycap(const QString& text, QWidget* parent)
    : QWidget(parent)
    , m_text(text)
{
    setAccessibleName(L10n::show(text) + QStringLiteral(" key"));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize Keycap::sizeHint() const
{
    const double width = std::max(capMinWidth, QFontMetricsF(capFont()).horizontalAdvance(m_text) + 2 * sidePadding);
    return {qCeil(width), qCeil(capHeight + shadowDrop)};
}

void Keycap::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(0, 0, width(), capHeight);
    QPainterPath shape;
    shape.addRoundedRect(plate, radius, radius);
    painter.fillPath(shape.translated(0, shadowDrop), Hub::line2().resolve(this));
    painter.fillPath(shape, Hub::card().resolve(this));
    painter.setPen(QPen(Hub::line2().resolve(this), 1));
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
    painter.setPen(Hub::ink().resolve(this));
    PortalTextRun::draw(painter, plate, Qt::AlignCenter, capFont(), m_text);
}
