#pragma once
// One animated change of a view, timed on a Clock so tests step it on the
// virtual clock: every frame (about 60 a second) it hands the eased progress
// from 0 to 1 to the view, and ends on exactly 1. Without an animation (a
// window drawn in its final state, animations off) the view gets 1 at once.
// A repeating tween (a spinner, a pulse) runs its cycle over and over until
// stopped. Starting again replaces the running change. Main thread only.
#include "core/time/Clock.h"
#include "ui/tokens/PortalAnimation.h"

#include <functional>
#include <memory>
#include <optional>

class ClockTween {
public:
    static constexpr auto frameInterval = std::chrono::microseconds(16667);

    explicit ClockTween(Clock& clock);
    ~ClockTween();
    ClockTween(const ClockTween&) = delete;
    ClockTween& operator=(const ClockTween&) = delete;

    void start(std::optional<Portal::Animation> animation, std::function<void(double progress)> step);
    // Cycles of `animation`, each from 0 towards 1, until stopped; without an
    // animation the view gets 0 once and stays there.
    void repeat(std::optional<Portal::Animation> animation, std::function<void(double progress)> step);
    void stop();
    bool running() const { return m_timer.isValid() && !m_timer.isCancelled(); }
    Clock& clock() const { return m_clock; }

    // The tween in `slot` when it runs on `clock`, else a new one on it (the
    // old one stops): for a control whose window may hand it another clock.
    static ClockTween& on(std::unique_ptr<ClockTween>& slot, Clock& clock);

private:
    void begin(std::optional<Portal::Animation> animation, std::function<void(double)> step, bool repeats);
    void frame();

    Clock& m_clock;
    std::optional<Portal::Animation> m_animation;
    std::function<void(double)> m_step;
    bool m_repeats = false;
    Clock::Duration m_started{};
    TimerHandle m_timer;
};
