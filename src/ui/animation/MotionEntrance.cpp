#include "ui/animation/MotionEntrance.h"

#include "ui/animation/MotionEffect.h"
#include "ui/surfaces/PortalBackdrop.h"

#include <QPointer>
#include <QWidget>

MotionEntrance::MotionEntrance(QWidget* entering, Clock& clock)
    : QObject(entering)
    , m_tween(clock)
{
}

void MotionEntrance::start(QWidget* entering, const std::optional<Portal::Animation>& animation,
                           const MotionFrame& hidden, Clock& clock)
{
    for (MotionEntrance* running : entering->findChildren<MotionEntrance*>(Qt::FindDirectChildrenOnly)) {
        running->m_tween.stop();
        running->deleteLater();
    }
    // The view and each of its backdrops get their own effect in the same frame.
    QList<QPointer<QWidget>> drawn{entering};
    if (QWidget* parent = entering->parentWidget()) {
        // Not a meta-object class: found by its C++ type.
        for (QObject* child : parent->children()) {
            auto* backdrop = dynamic_cast<PortalBackdrop*>(child);
            if (backdrop && backdrop->view() == entering)
                drawn.append(backdrop);
        }
    }
    const auto show = [drawn](const std::optional<MotionFrame>& frame) {
        for (const QPointer<QWidget>& widget : drawn) {
            if (!widget)
                continue;
            auto* effect = qobject_cast<MotionEffect*>(widget->graphicsEffect());
            if (!frame) {
                if (effect)
                    widget->setGraphicsEffect(nullptr);
                continue;
            }
            if (!effect) {
                effect = new MotionEffect;
                widget->setGraphicsEffect(effect);
            }
            effect->setFrame(*frame);
        }
    };
    if (!animation || animation->duration.count() <= 0 || hidden.isIdentity()) {
        show(std::nullopt);
        return;
    }
    show(hidden);
    auto* entrance = new MotionEntrance(entering, clock);
    entrance->m_tween.start(animation, [entrance, hidden, show](double progress) {
        if (progress < 1) {
            show(MotionFrame::mix(hidden, MotionFrame{}, progress));
            return;
        }
        // The entrance object outlives this call (it goes with the next events).
        show(std::nullopt);
        entrance->deleteLater();
    });
}
