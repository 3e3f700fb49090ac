#include "ui/hub/HubKeyBadge.h"

#include "ui/tokens/Hub.h"
#include "ui/type/HubFont.h"

#include "ui/type/PortalTextRun.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double textSize = 16;
constexpr double padding = 12;
constexpr double badgeHeight = 38;

QFont badgeFont()
{
    return HubFont::make(textSize, QFont::DemiBold);
}

}

HubKeyBadge::HubKeyBadge(const QString& verbatim, QWidget* parent)
    : QWidget(parent)
    , m_text(verbatim)
{
    setAccessibleName(verbatim);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize HubKeyBadge::sizeHint() const
{
    return QSize(qCeil(QFontMetricsF(badgeFont()).horizontalAdvance(m_text) + 2 * padding), int(badgeHeight));
}

void HubKeyBadge::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF plate(rect());
    QPainterPath shape;
    shape.addRoundedRect(plate, Hub::radius, Hub::radius);
    painter.fillPath(shape, Hub::cream().resolve(this));
    painter.setPen(QPen(Hub::line2().resolve(this), 1));
    painter.drawRoundedRect(plate.adjusted(0.5, 0.5, -0.5, -0.5), Hub::radius - 0.5, Hub::radius - 0.5);
    painter.setPen(Hub::ink().resolve(this));
    PortalTextRun::draw(painter, plate, Qt::AlignCenter, badgeFont(), m_text);
}
