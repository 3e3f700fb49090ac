#pragma once
// The rest-to-active progress of a control (active: hovered or pressed),
// animated as the design's hover animation, or at once where the widget's
// environment turns animations off, or as the short crossfade under reduced
// motion. A control paints with `progress()` and repaints on every change.
// It follows the pointer entering and leaving the control, and the press of
// a button, by itself.
#include <QObject>

#include <memory>

class ClockTween;
class QWidget;

class PortalHoverState : public QObject {
public:
    explicit PortalHoverState(QWidget* control);
    ~PortalHoverState() override;

    bool hovered() const { return m_hovered; }
    bool pressed() const { return m_pressed; }
    bool active() const { return m_hovered || m_pressed; }
    // 0 at rest, 1 when active, in between while animating.
    double progress() const { return m_progress; }

    void setHovered(bool hovered);
    void setPressed(bool pressed);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void animateTo(double target);

    QWidget* m_control;
    std::unique_ptr<ClockTween> m_tween;
    bool m_hovered = false;
    bool m_pressed = false;
    double m_progress = 0;
};
