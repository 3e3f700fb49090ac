#include "ui/controls/PortalHoverState.h"

#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalAnimation.h"

#include <QAbstractButton>
#include <QEvent>
#include <QVariantAnimation>
#include <QWidget>

PortalHoverState::PortalHoverState(QWidget* control)
    : QObject(control)
    , m_control(control)
    , m_animation(new QVariantAnimation(this))
{
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant& value) {
        m_progress = value.toDouble();
        m_control->update();
    });
    control->installEventFilter(this);
    if (auto* button = qobject_cast<QAbstractButton*>(control)) {
        connect(button, &QAbstractButton::pressed, this, [this] { setPressed(true); });
        connect(button, &QAbstractButton::released, this, [this] { setPressed(false); });
    }
}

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
    m_animation->stop();
    const PortalEnvironment environment = PortalEnvironment::of(m_control);
    const std::optional<Portal::Animation> animation
        = Portal::animation(Portal::Animation::hover(), environment.animates, environment.reduceMotion);
    if (!animation) {
        m_progress = target;
        m_control->update();
        return;
    }
    m_animation->setStartValue(m_progress);
    m_animation->setEndValue(target);
    m_animation->setEasingCurve(animation->curve);
    m_animation->setDuration(int(animation->duration.count()));
    m_animation->start();
}
