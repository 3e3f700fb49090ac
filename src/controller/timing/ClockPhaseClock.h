#pragma once
// A phase clock over a Clock: its uptime and its boot time (which, like
// continuous time, runs on through a sleep). The controller hands its own
// clock to every trace this way, so the virtual clock drives them in tests.
#include "controller/timing/PhaseClock.h"
#include "core/time/Clock.h"

class ClockPhaseClock final : public PhaseClock {
public:
    explicit ClockPhaseClock(const Clock& clock)
        : m_clock(clock)
    {
    }

    std::uint64_t uptimeNanos() const override { return nanos(m_clock.uptime()); }
    std::uint64_t continuousNanos() const override { return nanos(m_clock.bootTime()); }

private:
    static std::uint64_t nanos(Clock::Duration d) { return d.count() < 0 ? 0 : static_cast<std::uint64_t>(d.count()); }

    const Clock& m_clock;
};
