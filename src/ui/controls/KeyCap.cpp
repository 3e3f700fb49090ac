#include "ui/controls/KeyCap.h"

#include "ui/tokens/PortalColor.h"
#include "ui/tokens/PortalMetrics.h"
#include "ui/type/HubFont.h"

#include "ui/type/PortalTextRun.h"
#include "ui/surfaces/PortalSurface.h"
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace {

constexpr double smallEdge = 1;

}

KeyCap::KeyCap(const QString& verbatim, QWidget* parent)
    : KeyCap(verbatim,
             {Portal::Metrics::keyCapHeight, Portal::Metrics::keyCapMinWidth, Portal::Metrics::keyCapPadding,
              HubFont::make(Portal::Metrics::keyCapFont, QFont::DemiBold), Portal::Radius::keyCap, smallEdge, 0},
             parent)
{
}

KeyCap::KeyCap(const QString& verbatim, const Look& look, QWidget* parent)
    : QWidget(parent)
    , m_verbatim(verbatim)
    , m_look(look)
{
    setAccessibleName(verbatim);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

QSize KeyCap::sizeHint() const
{
    const double text = QFontMetricsF(m_look.font).horizontalAdvance(m_verbatim);
    // The frame holds the face and the edge below it; a lifted key's edge
    // reaches into the space it was lifted out of.
    return QSize(qCeil(std::max(m_look.minimumWidth, text + 2 * m_look.padding)),
                 qCeil(m_look.height + m_look.edge - m_look.lift));
}

QRectF KeyCap::faceRect() const
{
    return QRectF(0, 0, width(), m_look.height);
}

void KeyCap::paintEvent(QPaintEvent*)
{
    using namespace Portal;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF face = faceRect();
    const double radius = m_look.radius;
    const QColor edge = color(Tokens::lineStrong).resolve(this);
    PortalSurface::paint(painter, face.translated(0, m_look.edge), radius, edge);
    PortalSurface::paint(painter, face, radius, color(Tokens::card).resolve(this), edge);
    painter.setPen(color(Tokens::ink1).resolve(this));
    PortalTextRun::draw(painter, face, Qt::AlignCenter, m_look.font, m_verbatim);
}
