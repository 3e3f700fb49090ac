#pragma once
// A view going away: a still picture of it, taken as it goes, that moves
// from the view's look to a hidden frame on a `ClockTween` and then removes
// itself. The view itself can be deleted at once, so nothing of it (timers,
// focus, clicks) lingers while it fades; the picture takes no clicks. The
// view's backdrops (its shadow and fill beside it) are in the picture too.
#include "ui/animation/ClockTween.h"
#include "ui/animation/MotionFrame.h"

#include <QPixmap>
#include <QWidget>

class MotionGhost final : public QWidget {
    Q_OBJECT
public:
    // A picture of `leaving` laid over `parent` at `geometry` (where the view
    // stands, in the parent's coordinates; grown by its backdrops), leaving
    // towards `hidden` over `animation` on `clock`. Null without an
    // animation: the view is simply gone.
    static MotionGhost* leave(QWidget* leaving, QWidget* parent, const QRect& geometry,
                              const std::optional<Portal::Animation>& animation, const MotionFrame& hidden,
                              Clock& clock);

    const MotionFrame& frame() const { return m_frame; }
    bool isLeaving() const { return m_tween.running(); }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    MotionGhost(QPixmap picture, QSize size, QWidget* parent, Clock& clock);
    // The view and its visible backdrops drawn into one picture, and where
    // that picture stands around the view (in the view's coordinates).
    static QPixmap picture(QWidget* leaving, QRect* area);

    QPixmap m_picture;
    QSize m_size;
    MotionFrame m_frame;
    ClockTween m_tween;
};
