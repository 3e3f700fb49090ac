#include "ui/hub/HubCard.h"

#include "ui/tokens/Hub.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

HubCard::HubCard(double padding, QWidget* parent)
    : QWidget(parent)
    , m_content(new QVBoxLayout(this))
{
    const int inset = int(padding);
    m_content->setContentsMargins(inset, inset, inset, inset);
    m_content->setSpacing(int(SharedProduct::Metrics::cardGap));
    m_content->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

void HubCard::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double radius = Hub::cardRadius;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, Hub::card().resolve(this));
    // Stroked inside the edge: a 1-pixel line inset by half its width.
    painter.setPen(QPen(Hub::line().resolve(this), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), radius - 0.5, radius - 0.5);
}
