#pragma once
// What the warm-connection policy is driven with: a clock, a random source
// and a scheduler, injectable so tests run it with explicit times.
#include <functional>

struct WarmConnectionEnvironment {
    using Cancel = std::function<void()>;

    // Seconds of uptime (time asleep does not count).
    std::function<double()> now;
    // Uniform in [0, 1], both ends included.
    std::function<double()> randomUnit;
    // Runs the action on the main queue after max(delay, 0) seconds; the
    // returned function cancels it.
    std::function<Cancel(double delay, std::function<void()> action)> schedule;

    // The live clock, a random source and the main queue.
    static WarmConnectionEnvironment live();
};
