#include "ui/controls/PortalHoverState.h"

#include "ui/animation/ClockTween.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalAnimation.h"

#include <QAbstractButton>
#include <QEvent>
#include <QWidget>

PortalHoverState::PortalHoverState(QWidget* control)
    : QObject(control)
    , m_control(control)
{
    control->installEventFilter(this);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::pressed, this, [this] { setPressed(true); });
        connect(button, &QAbstractButton::released, this, [this] { setPressed(false); });
    }
}

PortalHoverState::~PortalHoverState() = default;

bool PortalHoverState::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_control && (event->type() == QEvent::Enter || event->type() == QEvent::Leave))
        setHovered(event->type() == QEvent::Enter);
    return QObject::eventFilter(watched, event);
}

void PortalHoverState::setHovered(bool hovered)
{
    const bool wasActive = active();
    m_hovered = hovered;
    if (active() != wasActive)
        animateTo(active() ? 1 : 0);
}

void PortalHoverState::setPressed(bool pressed)
{
    const bool wasActive = active();
    m_pressed = pressed;
    if (active() != wasActive)
        animateTo(active() ? 1 : 0);
    m_control->update();
}

void PortalHoverState::animateTo(double target)
{
    const PortalEnvironment environment = PortalEnvironment::of(m_control);
    const std::optional<Portal::Animation> animation
        = Portal::animation(Portal::Animation::hover(), environment.animates, environment.reducesMotion());
    const double from = m_progress;
    ClockTween::on(m_tween, environment.animationClock()).start(animation, [this, from, target](double progress) {
        m_progress = from + (target - from) * progress;
        m_control->update();
    });
}
