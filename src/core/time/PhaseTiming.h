#pragma once
// How two phase instants become a duration. Durations are measured on the
// monotonic uptime only; the continuous clock and the sleep epoch serve to
// notice a sleep between the two ends, and such a duration is reported as
// slept, never as a number that silently includes or leaves out the sleep.
#include "core/time/PhaseInstant.h"

#include <cstdint>
#include <optional>

namespace PhaseTiming {

// The most by which continuous time may run ahead of uptime between two
// instants and the interval still count as awake (exactly this is awake).
inline constexpr std::uint64_t sleepGapNanos = 250'000'000;
// The oldest a key event's time may be and still stand in for the time of
// the call that reports it (exactly this is still inside).
inline constexpr std::uint64_t eventWindowNanos = 10'000'000'000;

struct Interval {
    enum class Kind { milliseconds, missing, reversed, slept };
    Kind kind = Kind::missing;
    // Set for `milliseconds` only.
    std::int64_t milliseconds = 0;

    static Interval of(std::int64_t ms) { return {Kind::milliseconds, ms}; }
    static Interval missing() { return {Kind::missing, 0}; }
    static Interval reversed() { return {Kind::reversed, 0}; }
    static Interval slept() { return {Kind::slept, 0}; }
    // The milliseconds, or nothing for the other three.
    std::optional<std::int64_t> value() const
    {
        return kind == Kind::milliseconds ? std::optional<std::int64_t>(milliseconds) : std::nullopt;
    }
    bool operator==(const Interval&) const = default;
};

// An event time in seconds of uptime as nanoseconds; nothing for a value that
// is absent, not finite, negative or not below 1e9 s (a value in another
// unit, such as raw machine ticks read as seconds). Rounded half away from 0.
std::optional<std::uint64_t> nanos(std::optional<double> uptimeSeconds);

// Whole milliseconds, rounded half up.
std::int64_t roundedMilliseconds(std::uint64_t nanos);

// Missing when an end is absent, slept when the epochs differ, reversed when
// the end lies before the start on either clock, slept when continuous time
// ran ahead of uptime by more than the sleep gap; otherwise the uptime
// difference in milliseconds.
Interval interval(const std::optional<PhaseInstant>& from, const std::optional<PhaseInstant>& to);

// `now` moved back to the uptime `eventUptime` (not later than now): the
// continuous time goes back by as much, the epoch stays `now`'s.
PhaseInstant backdated(const PhaseInstant& now, std::uint64_t eventUptime);

}
