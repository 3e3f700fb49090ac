#pragma once
// Durations that cannot overflow. A duration that comes from outside (a file,
// a setting, an argument) is checked once where it is read (`fromSeconds`);
// arithmetic on durations and conversions for timers saturate at the range
// of their type instead of wrapping or invoking undefined behaviour.
#include "core/time/Clock.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <optional>

namespace Durations {

// Seconds from outside input as a duration: nothing when the value is not a
// number, is negative, or is longer than `longest`.
std::optional<Clock::Duration> fromSeconds(double seconds, Clock::Duration longest);

// `duration` as To, or the nearest value To can hold when it cannot hold this
// one; truncated toward zero like duration_cast.
template <typename To, typename Rep, typename Period>
To saturatingCast(std::chrono::duration<Rep, Period> duration)
{
    using Rep2 = typename To::rep;
    const long double count = std::chrono::duration<long double, typename To::period>(duration).count();
    if (std::isnan(count))
        return To::zero();
    if (count >= static_cast<long double>(std::numeric_limits<Rep2>::max()))
        return To(std::numeric_limits<Rep2>::max());
    if (count <= static_cast<long double>(std::numeric_limits<Rep2>::lowest()))
        return To(std::numeric_limits<Rep2>::lowest());
    return To(static_cast<Rep2>(count));
}

// `seconds` (a computed figure, not outside input) as a duration, saturated.
Clock::Duration ofSeconds(double seconds);

// The sum and the scaled duration, saturated at Clock::Duration's range.
Clock::Duration plus(Clock::Duration a, Clock::Duration b);
Clock::Duration times(Clock::Duration duration, double factor);

// The interval for a Qt timer, which counts milliseconds in an int: longer
// durations become the longest such timer (about 24.8 days), never a wrapped
// count that would fire at once or never.
template <typename Rep, typename Period>
std::chrono::milliseconds timerInterval(std::chrono::duration<Rep, Period> duration)
{
    using std::chrono::milliseconds;
    return std::clamp(saturatingCast<milliseconds>(duration), milliseconds(0),
                      milliseconds(std::numeric_limits<int>::max()));
}

// "3600 seconds", "1.5 seconds": a limit as a message names it.
QString secondsText(Clock::Duration duration);

}
