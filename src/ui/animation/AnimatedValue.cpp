#include "ui/animation/AnimatedValue.h"

#include <cmath>

AnimatedValue::AnimatedValue(double value)
    : m_target(value)
    , m_shown(value)
{
}

AnimatedValue::~AnimatedValue() = default;

void AnimatedValue::moveTo(double target, const std::optional<Portal::Animation>& animation, Clock& clock,
                           std::function<void()> changed)
{
    m_target = target;
    // Nothing lies between a number and a value that is not one.
    const auto moving = std::isfinite(target) && std::isfinite(m_shown) ? animation : std::nullopt;
    const double from = m_shown;
    ClockTween::on(m_tween, clock).start(moving, [this, from, target, changed = std::move(changed)](double progress) {
        m_shown = progress >= 1 ? target : from + (target - from) * progress;
        if (changed)
            changed();
    });
}
