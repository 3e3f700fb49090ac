#include "meeting/windows/MeetingSpinner.h"

#include "ui/animation/ClockTween.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"

#include <QPainter>

namespace {

const Portal::Animation turn{QEasingCurve(QEasingCurve::Linear), std::chrono::milliseconds(900)};

}

MeetingSpinner::MeetingSpinner(QWidget* parent)
    : QWidget(parent)
{
    setFixedSize(sizeHint());
    setAccessibleName(QString());
}

MeetingSpinner::~MeetingSpinner() = default;

void MeetingSpinner::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const PortalEnvironment environment = PortalEnvironment::of(this);
    // It keeps turning with reduced motion: it is the only sign of progress.
    const auto animation = environment.animates ? std::optional(turn) : std::nullopt;
    ClockTween::on(m_turn, environment.animationClock()).repeat(animation, [this](double progress) {
        m_angle = 360 * progress;
        update();
    });
}

void MeetingSpinner::hideEvent(QHideEvent* event)
{
    if (m_turn)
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
