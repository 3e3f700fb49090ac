#include "meeting/windows/MeetingSpinner.h"

#include "ui/tokens/PortalColor.h"

#include <QPainter>
#include <QVariantAnimation>

MeetingSpinner::MeetingSpinner(QWidget* parent)
    : QWidget(parent)
    , m_turn(new QVariantAnimation(this))
{
    setFixedSize(sizeHint());
    setAccessibleName(QString());
    m_turn->setStartValue(0.0);
    m_turn->setEndValue(360.0);
    m_turn->setDuration(900);
    m_turn->setLoopCount(-1);
    connect(m_turn, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_angle = value.toDouble();
        update();
    });
}

void MeetingSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    m_turn->start();
}

void MeetingSpinner::hideEvent(QHideEvent* event)
{
    m_turn->stop();
    QWidget::hideEvent(event);
}

void MeetingSpinner::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF ring = QRectF(rect()).adjusted(1.5, 1.5, -1.5, -1.5);
    QPen pen(Portal::color(Portal::Tokens::line).resolve(this), 2);
    painter.setPen(pen);
    painter.drawEllipse(ring);
    pen.setColor(Portal::color(Portal::Tokens::ink2).resolve(this));
    pen.setCapStyle(Qt::RoundCap);
    painter.setPen(pen);
    painter.drawArc(ring, int((90 - m_angle) * 16), -100 * 16);
}
