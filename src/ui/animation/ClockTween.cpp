#include "ui/animation/ClockTween.h"

#include <algorithm>

ClockTween::ClockTween(Clock& clock)
    : m_clock(clock)
{
}

ClockTween::~ClockTween()
{
    stop();
}

void ClockTween::start(std::optional<Portal::Animation> animation, std::function<void(double)> step)
{
    begin(std::move(animation), std::move(step), false);
}

void ClockTween::repeat(std::optional<Portal::Animation> animation, std::function<void(double)> step)
{
    begin(std::move(animation), std::move(step), true);
}

void ClockTween::begin(std::optional<Portal::Animation> animation, std::function<void(double)> step, bool repeats)
{
    stop();
    if (!animation || animation->duration.count() <= 0) {
        step(repeats ? 0 : 1);
        return;
    }
    m_repeats = repeats;
    m_animation = std::move(animation);
    m_step = std::move(step);
    m_started = m_clock.uptime();
    m_timer = m_clock.schedule(frameInterval, [this] { frame(); });
    m_step(0);
}

ClockTween& ClockTween::on(std::unique_ptr<ClockTween>& slot, Clock& clock)
{
    if (!slot || &slot->m_clock != &clock)
        slot = std::make_unique<ClockTween>(clock);
    return *slot;
}

void ClockTween::stop()
{
    m_timer.cancel();
    m_timer = {};
}

void ClockTween::frame()
{
    if (m_repeats) {
        // Whole cycles that went by start the next one where the last ended.
        const Clock::Duration cycle = m_animation->duration;
        m_started += cycle * ((m_clock.uptime() - m_started) / cycle);
    }
    const double elapsed = std::chrono::duration<double>(m_clock.uptime() - m_started).count();
    const double length = std::chrono::duration<double>(m_animation->duration).count();
    const double linear = std::clamp(elapsed / length, 0.0, 1.0);
    if (linear >= 1) {
        m_timer = {};
        m_step(1);
        return;
    }
    // Scheduled first: a step that starts a new change cancels this frame.
    m_timer = m_clock.schedule(frameInterval, [this] { frame(); });
    m_step(m_animation->curve.valueForProgress(linear));
}
