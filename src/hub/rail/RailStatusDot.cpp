#include "hub/rail/RailStatusDot.h"

#include "ui/environment/PortalEnvironment.h"

#include <QPainter>
#include <QVariantAnimation>

RailStatusDot::RailStatusDot(QWidget* parent)
    : QWidget(parent)
    , m_pulse(new QVariantAnimation(this))
{
    setFixedSize(13, 13);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_pulse->setStartValue(0.0);
    m_pulse->setEndValue(1.0);
    m_pulse->setDuration(1400);
    m_pulse->setEasingCurve(QEasingCurve::OutCubic);
    m_pulse->setLoopCount(-1);
    connect(m_pulse, &QVariantAnimation::valueChanged, this, qOverload<>(&QWidget::update));
}

void RailStatusDot::setLook(DynamicColor colour, bool pulses)
{
    m_colour = colour;
    if (m_pulses != pulses) {
        m_pulses = pulses;
        startPulse();
    }
    update();
}

bool RailStatusDot::isPulsing() const
{
    return m_pulse->state() == QAbstractAnimation::Running;
}

void RailStatusDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startPulse();
}

void RailStatusDot::startPulse()
{
    m_pulse->stop();
    const PortalEnvironment environment = PortalEnvironment::of(this);
    // Still in snapshots and with reduced motion.
    if (m_pulses && environment.animates && !environment.reduceMotion && isVisible())
        m_pulse->start();
    update();
}

void RailStatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_colour.resolve(this);
    const double progress = isPulsing() ? m_pulse->currentValue().toDouble() : 0;
    QColor halo = colour;
    halo.setAlphaF(0.18f * float(1 - progress));
    const double haloSide = 13 * (1 + 0.5 * progress);
    const QPointF centre = QRectF(rect()).center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(halo);
    painter.drawEllipse(centre, haloSide / 2, haloSide / 2);
    painter.setBrush(colour);
    painter.drawEllipse(centre, 3.5, 3.5);
}
