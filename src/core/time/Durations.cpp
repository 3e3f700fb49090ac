#include "core/time/Durations.h"

#include <algorithm>

namespace Durations {

std::optional<Clock::Duration> fromSeconds(double seconds, Clock::Duration longest)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return std::nullopt;
    if (seconds > std::chrono::duration<double>(longest).count())
        return std::nullopt;
    return std::min(longest, ofSeconds(seconds));
}

Clock::Duration ofSeconds(double seconds)
{
    return saturatingCast<Clock::Duration>(std::chrono::duration<double>(seconds));
}

Clock::Duration plus(Clock::Duration a, Clock::Duration b)
{
    Clock::Duration::rep sum = 0;
    if (!__builtin_add_overflow(a.count(), b.count(), &sum))
        return Clock::Duration(sum);
    return b.count() > 0 ? Clock::Duration::max() : Clock::Duration::min();
}

Clock::Duration times(Clock::Duration duration, double factor)
{
    return saturatingCast<Clock::Duration>(std::chrono::duration<long double, Clock::Duration::period>(
        static_cast<long double>(duration.count()) * factor));
}

QString secondsText(Clock::Duration duration)
{
    return QStringLiteral("%1 seconds").arg(std::chrono::duration<double>(duration).count());
}

}
