#include "stt/WarmReconnectPolicy.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace {

// 2^exponent seconds, at most the back-off cap.
WarmReconnectPolicy::Duration doubling(int exponent)
{
    using Seconds = std::chrono::duration<double>;
    const Seconds seconds = std::min(Seconds(std::ldexp(1.0, exponent)), Seconds(WarmReconnectPolicy::backoffCap));
    return std::chrono::round<WarmReconnectPolicy::Duration>(seconds);
}

}

bool WarmReconnectPolicy::canAttempt(Duration now, bool bypassDelay) const
{
    if (!canUsePath())
        return false;
    return bypassDelay || now >= nextAttempt;
}

void WarmReconnectPolicy::attempted(Duration now)
{
    lastAttempt = now;
    readySince.reset();
}

WarmReconnectPolicy::Duration WarmReconnectPolicy::failed(Duration now, double randomUnit)
{
    if (failures < INT_MAX)
        ++failures;
    readySince.reset();
    const Duration d = delay(failures, randomUnit);
    nextAttempt = now + d;
    return d;
}

WarmReconnectPolicy::Duration WarmReconnectPolicy::delay(int failure, double randomUnit)
{
    const Duration base = doubling(std::min(std::max(failure - 1, 0), exponentCap));
    const double unit = std::isnan(randomUnit) ? 0.0 : std::clamp(randomUnit, 0.0, 1.0);
    return std::chrono::round<Duration>(std::chrono::duration<double>(base) * (1.0 + (unit - 0.5) * 2.0 * jitter));
}

bool WarmReconnectPolicy::observeReady(bool ready, Duration now)
{
    if (!ready) {
        readySince.reset();
        return false;
    }
    if (!readySince)
        readySince = now;
    if (now - *readySince < readyPeriod)
        return false;
    bool cleared = failures > 0 || flapAttempts > 0;
    failures = 0;
    flapAttempts = 0;
    nextAttempt = Duration::zero();
    return cleared;
}

void WarmReconnectPolicy::reset(Duration now)
{
    failures = 0;
    nextAttempt = now;
    flapAttempts = 0;
    readySince.reset();
}

void WarmReconnectPolicy::transcriptCompleted(Duration now)
{
    reset(now);
    // A transcript just arrived, so the network works whatever the monitor said.
    if (!pathAvailable)
        ignorePathUntilUpdate = true;
}

bool WarmReconnectPolicy::pathChanged(bool available, Duration now)
{
    ignorePathUntilUpdate = false;
    if (available == pathAvailable)
        return false;
    pathAvailable = available;
    if (!available) {
        pathLostAt = now;
        return true;
    }
    auto lostAt = pathLostAt;
    pathLostAt.reset();
    if (lostAt && now - *lostAt >= longOutage) {
        failures = 0;
        nextAttempt = now + retryAfterOutage;
        flapAttempts = 0;
        readySince.reset();
    } else {
        flapAttempts = std::min(flapAttempts + 1, flappingCap);
        const Duration flapDelay = doubling(flapAttempts - 1);
        nextAttempt = std::max<Duration>(now + std::chrono::seconds(1), lastAttempt.value_or(now) + flapDelay);
    }
    return true;
}

bool WarmReconnectPolicy::shouldLogFailure(int failures)
{
    return failures > 0 && (failures & (failures - 1)) == 0;
}
