#pragma once
// What the warm-connection policy is driven with: a clock, a random source
// and a scheduler, injectable so tests run it with explicit times.
#include "core/time/Clock.h"

#include <functional>

struct WarmConnectionEnvironment {
    using Cancel = std::function<void()>;

    // Uptime (time asleep does not count).
    std::function<Clock::Duration()> now;
    // Uniform in [0, 1], both ends included.
    std::function<double()> randomUnit;
    // Runs the action on the main queue after max(delay, 0); the returned
    // function cancels it.
    std::function<Cancel(Clock::Duration delay, std::function<void()> action)> schedule;

    // The live clock, a random source and the main queue.
    static WarmConnectionEnvironment live();
};
