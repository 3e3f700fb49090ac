#pragma once
// Moves the running animations of a view on by a given time, without waiting
// on real time: the state halfway through an animation is checked exactly.
#include <QObject>
#include <QVariantAnimation>

// Steps every running animation inside `root` on by `milliseconds`; one that
// reaches its end finishes as it would on its own.
inline void stepAnimations(QObject& root, int milliseconds)
{
    for (QVariantAnimation* animation : root.findChildren<QVariantAnimation*>()) {
        if (animation->state() == QAbstractAnimation::Running)
            animation->setCurrentTime(animation->currentTime() + milliseconds);
    }
}
