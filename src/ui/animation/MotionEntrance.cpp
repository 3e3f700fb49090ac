#include "ui/animation/MotionEntrance.h"

#include "ui/animation/MotionEffect.h"

#include <QPointer>
#include <QWidget>

MotionEntrance::MotionEntrance(QWidget* entering, Clock& clock)
    : QObject(entering)
    , m_tween(clock)
{
}

bool MotionEntrance::isRunning(const QWidget* widget)
{
    for (const MotionEntrance* entrance : widget->findChildren<MotionEntrance*>(Qt::FindDirectChildrenOnly))
        if (entrance->m_tween.running())
            return true;
    return false;
}

void MotionEntrance::start(QWidget* entering, const std::optional<Portal::Animation>& animation,
                           const MotionFrame& hidden, Clock& clock)
{
    for (MotionEntrance* running : entering->findChildren<MotionEntrance*>(Qt::FindDirectChildrenOnly)) {
        running->m_tween.stop();
        running->deleteLater();
    }
    if (!animation || animation->duration.count() <= 0 || hidden.isIdentity()) {
        if (qobject_cast<MotionEffect*>(entering->graphicsEffect()))
            entering->setGraphicsEffect(nullptr);
        return;
    }
    auto* effect = new MotionEffect;
    effect->setFrame(hidden);
    entering->setGraphicsEffect(effect);
    auto* entrance = new MotionEntrance(entering, clock);
    QPointer<MotionEffect> drawn(effect);
    entrance->m_tween.start(animation, [entering, entrance, drawn, hidden](double progress) {
        // Another effect took its place: this entrance has nothing left to move.
        if (!drawn)
            return;
        if (progress < 1) {
            drawn->setFrame(MotionFrame::mix(hidden, MotionFrame{}, progress));
            return;
        }
        // The entrance object outlives this call (it goes with the next events).
        entering->setGraphicsEffect(nullptr);
        entrance->deleteLater();
    });
}
