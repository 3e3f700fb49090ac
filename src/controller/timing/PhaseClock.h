#pragma once
// The two monotonic clocks a phase trace stamps with: uptime, which stops
// while the computer sleeps, and continuous time, which keeps running. Both
// never decrease and continuous time is never below uptime. Suites hand a
// trace a clock over the virtual clock (ClockPhaseClock).
#include "core/time/PhaseInstant.h"

#include <cstdint>
#include <functional>

class PhaseClock {
public:
    // Where an instant's sleep epoch comes from; callable from any thread.
    using EpochSource = std::function<std::uint64_t()>;

    virtual ~PhaseClock() = default;

    virtual std::uint64_t uptimeNanos() const = 0;
    virtual std::uint64_t continuousNanos() const = 0;

    // Uptime, then continuous time, then the epoch, in that order.
    PhaseInstant instant(const EpochSource& epoch) const
    {
        const std::uint64_t uptime = uptimeNanos();
        const std::uint64_t continuous = continuousNanos();
        return {uptime, continuous, epoch()};
    }
};
