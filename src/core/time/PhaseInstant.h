#pragma once
// One moment of a dictation as its phase trace takes it: nanoseconds on a
// monotonic clock that stops while the computer sleeps, on one that keeps
// running through sleep, and the sleep epoch current at that moment. Two
// instants therefore tell a duration spent awake from one across a sleep.
#include <cstdint>

struct PhaseInstant {
    std::uint64_t uptime = 0;
    std::uint64_t continuous = 0;
    std::uint64_t epoch = 0;

    bool operator==(const PhaseInstant&) const = default;
};
