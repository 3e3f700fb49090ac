#pragma once
// A number drawn on its way to the latest value given (a meter's level, how
// far a control is open or raised): each new value is reached over an
// animation on a `ClockTween`, starting from wherever the drawn value
// stands, so a view fed faster than it animates never jumps back. A value
// that is not a number is taken at once.
#include "ui/animation/ClockTween.h"

#include <functional>
#include <memory>
#include <optional>

class AnimatedValue {
public:
    explicit AnimatedValue(double value = 0);
    ~AnimatedValue();
    AnimatedValue(const AnimatedValue&) = delete;
    AnimatedValue& operator=(const AnimatedValue&) = delete;

    double target() const { return m_target; }
    double shown() const { return m_shown; }
    // On its way: false again by the last step.
    bool moving() const { return m_tween && m_tween->running(); }

    // `changed` runs after every step of the drawn value; without an
    // animation the value is there at once.
    void moveTo(double target, const std::optional<Portal::Animation>& animation, Clock& clock,
                std::function<void()> changed);

private:
    double m_target;
    double m_shown;
    std::unique_ptr<ClockTween> m_tween;
};
