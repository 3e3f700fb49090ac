#pragma once
// The one timer of the overlay: waveform ticks, the panel's delayed steps and
// the transcript's deferred apply. It runs on the calling thread's event loop
// through the Clock seam (the live clock keeps precise timers; tests pass a
// VirtualClock). Dropping the timer object cancels it.
#include "core/time/Clock.h"

#include <functional>
#include <optional>

class OverlayStrictTimer {
public:
    // Fires once after `delay` (negative counts as zero), then every `repeat`
    // when given, until cancelled.
    OverlayStrictTimer(Clock& clock, Clock::Duration delay, std::optional<Clock::Duration> repeat,
                       std::function<void()> callback);
    ~OverlayStrictTimer();
    OverlayStrictTimer(const OverlayStrictTimer&) = delete;
    OverlayStrictTimer& operator=(const OverlayStrictTimer&) = delete;

    void cancel();
    bool isActive() const { return m_handle.isValid() && !m_handle.isCancelled(); }

private:
    void arm(Clock::Duration delay);

    Clock& m_clock;
    std::optional<Clock::Duration> m_repeat;
    std::function<void()> m_callback;
    TimerHandle m_handle;
    std::shared_ptr<bool> m_alive;
};
