#include "hub/rail/RailStatusDot.h"

#include "ui/animation/ClockTween.h"
#include "ui/environment/DesktopMotion.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalMetrics.h"

#include <QPainter>

namespace {

const Portal::Animation pulse{QEasingCurve(QEasingCurve::OutCubic), Portal::Timing::statusPulse};

}

RailStatusDot::RailStatusDot(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(13, 13);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The pulse never ends by itself, so a desktop that turns motion off
    // mid-pulse stops it here (and turning it back on starts it again).
    connect(&DesktopMotion::shared(), &DesktopMotion::reducedChanged, this, [this] { startPulse(); });
}

RailStatusDot::~RailStatusDot() = default;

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
    return m_pulse && m_pulse->running();
}

void RailStatusDot::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    startPulse();
}

void RailStatusDot::startPulse()
{
    const PortalEnvironment environment = PortalEnvironment::of(this);
    ClockTween& tween = ClockTween::on(m_pulse, environment.animationClock());
    tween.stop();
    m_progress = 0;
    // Still in snapshots and with reduced motion.
    if (m_pulses && environment.animates && !environment.reducesMotion() && isVisible()) {
        tween.repeat(pulse, [this](double progress) {
            m_progress = progress;
            update();
        });
    }
    update();
}

void RailStatusDot::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor colour = m_colour.resolve(this);
    const double progress = isPulsing() ? m_progress : 0;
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
