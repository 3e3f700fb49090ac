#pragma once
// A view coming in: it is drawn through a `MotionEffect` that goes from a
// hidden frame to the view as laid out, on a `ClockTween`, and the effect is
// taken off at the end so the view draws directly again. The view's
// backdrops (its shadow and fill beside it) come in with it. The entrance
// lives as a child of the view and dies with it.
#include "ui/animation/ClockTween.h"
#include "ui/animation/MotionFrame.h"

#include <QObject>
#include <optional>

class QWidget;

class MotionEntrance final : public QObject {
    Q_OBJECT
public:
    // `entering` starts at `hidden` and arrives over `animation` on `clock`;
    // without an animation it is simply there. A new entrance replaces the
    // one running on the same view.
    static void start(QWidget* entering, const std::optional<Portal::Animation>& animation, const MotionFrame& hidden,
                      Clock& clock);

private:
    MotionEntrance(QWidget* entering, Clock& clock);

    ClockTween m_tween;
};
