#include "core/time/PhaseTiming.h"

#include <cmath>

namespace PhaseTiming {

std::optional<std::uint64_t> nanos(std::optional<double> uptimeSeconds)
{
    if (!uptimeSeconds)
        return std::nullopt;
    const double seconds = *uptimeSeconds;
    if (!std::isfinite(seconds) || seconds < 0 || seconds >= 1e9)
        return std::nullopt;
    return static_cast<std::uint64_t>(std::llround(seconds * 1e9));
}

std::int64_t roundedMilliseconds(std::uint64_t nanos)
{
    const std::uint64_t whole = nanos / 1'000'000;
    return static_cast<std::int64_t>(whole + (nanos % 1'000'000 >= 500'000 ? 1 : 0));
}

Interval interval(const std::optional<PhaseInstant>& from, const std::optional<PhaseInstant>& to)
{
    if (!from || !to)
        return Interval::missing();
    if (from->epoch != to->epoch)
        return Interval::slept();
    if (to->continuous < from->continuous || to->uptime < from->uptime)
        return Interval::reversed();
    const std::uint64_t up = to->uptime - from->uptime;
    const std::uint64_t cont = to->continuous - from->continuous;
    if (up >= cont || cont - up <= sleepGapNanos)
        return Interval::of(roundedMilliseconds(up));
    return Interval::slept();
}

PhaseInstant backdated(const PhaseInstant& now, std::uint64_t eventUptime)
{
    const std::uint64_t elapsed = eventUptime <= now.uptime ? now.uptime - eventUptime : 0;
    return {eventUptime, elapsed > now.continuous ? 0 : now.continuous - elapsed, now.epoch};
}

}
