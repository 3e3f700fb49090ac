#include "ui/containers/PortalCard.h"

#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

PortalCard::PortalCard(QWidget* parent)
    : PortalCard(Options{}, parent)
{
}

PortalCard::PortalCard(const Options& options, QWidget* parent)
    : QWidget(parent)
    , m_options(options)
    , m_content(new QVBoxLayout(this))
{
    m_content->setContentsMargins(options.padding);
    m_content->setSpacing(options.spacing);
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void PortalCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The edge is stroked inside the outline: a 1-pixel line inset by half its width.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const double radius = m_options.radius;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Portal::color(Portal::Tokens::card).resolve(this));
    const Portal::Token& edge = m_options.bordered ? Portal::Tokens::line : Portal::Tokens::cardEdge;
    painter.setPen(QPen(Portal::color(edge).resolve(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(outline, radius - 0.5, radius - 0.5);
}
