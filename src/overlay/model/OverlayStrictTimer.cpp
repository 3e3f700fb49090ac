#include "overlay/model/OverlayStrictTimer.h"

OverlayStrictTimer::OverlayStrictTimer(Clock& clock, Clock::Duration delay, std::optional<Clock::Duration> repeat,
                                       std::function<void()> callback)
    : m_clock(clock)
    , m_repeat(repeat)
    , m_callback(std::move(callback))
    , m_alive(std::make_shared<bool>(true))
{
    arm(std::max(delay, Clock::Duration::zero()));
}

OverlayStrictTimer::~OverlayStrictTimer()
{
    cancel();
}

void OverlayStrictTimer::cancel()
{
    m_handle.cancel();
    *m_alive = false;
}

void OverlayStrictTimer::arm(Clock::Duration delay)
{
    std::weak_ptr<bool> alive = m_alive;
    m_handle = m_clock.schedule(delay, [this, alive] {
        const auto guard = alive.lock();
        if (!guard || !*guard)
            return;
        // A repeating timer re-arms before its work, which may cancel it.
        if (m_repeat)
            arm(*m_repeat);
        // The work may drop this timer: call a copy.
        const auto callback = m_callback;
        callback();
    });
}
