#pragma once
// Redraws animated layers at display rate, and only while something animates:
// kick() starts it, and it stops by itself on the first frame at which
// `frame` answers that nothing is left to animate.
#include "core/time/Clock.h"
#include "overlay/model/OverlayStrictTimer.h"

#include <functional>
#include <memory>

class FrameDriver {
public:
    static constexpr auto interval = std::chrono::microseconds(16667);

    // `frame` draws (or schedules a draw) for the media time it is given and
    // answers whether more frames are wanted.
    FrameDriver(Clock& clock, std::function<bool(Clock::Duration now)> frame);

    void kick();
    void stop() { m_timer.reset(); }
    bool isRunning() const { return m_timer != nullptr; }
    std::int64_t frames() const { return m_frames; }

private:
    void onFrame();

    Clock& m_clock;
    std::function<bool(Clock::Duration)> m_frame;
    std::unique_ptr<OverlayStrictTimer> m_timer;
    std::int64_t m_frames = 0;
};
