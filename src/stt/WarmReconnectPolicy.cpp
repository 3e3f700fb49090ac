#include "stt/WarmReconnectPolicy.h"

#include <algorithm>
#include <climits>
#include <cmath>

bool WarmReconnectPolicy::canAttempt(double now, bool bypassDelay) const
{
    if (!canUsePath())
        return false;
    return bypassDelay || now >= nextAttempt;
}

void WarmReconnectPolicy::attempted(double now)
{
    lastAttempt = now;
    readySince.reset();
}

double WarmReconnectPolicy::failed(double now, double randomUnit)
{
    if (failures < INT_MAX)
        ++failures;
    readySince.reset();
    double d = delay(failures, randomUnit);
    nextAttempt = now + d;
    return d;
}

double WarmReconnectPolicy::delay(int failure, double randomUnit)
{
    int exponent = std::min(std::max(failure - 1, 0), exponentCap);
    double base = std::min(std::ldexp(1.0, exponent), backoffCap);
    double unit = std::isnan(randomUnit) ? 0.0 : std::clamp(randomUnit, 0.0, 1.0);
    return base * (1.0 + (unit - 0.5) * 2.0 * jitter);
}

bool WarmReconnectPolicy::observeReady(bool ready, double now)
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
    nextAttempt = 0;
    return cleared;
}

void WarmReconnectPolicy::reset(double now)
{
    failures = 0;
    nextAttempt = now;
    flapAttempts = 0;
    readySince.reset();
}

void WarmReconnectPolicy::transcriptCompleted(double now)
{
    reset(now);
    // A transcript just arrived, so the network works whatever the monitor said.
    if (!pathAvailable)
        ignorePathUntilUpdate = true;
}

bool WarmReconnectPolicy::pathChanged(bool available, double now)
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
        double flapDelay = std::min(std::ldexp(1.0, flapAttempts - 1), backoffCap);
        nextAttempt = std::max(now + 1, lastAttempt.value_or(now) + flapDelay);
    }
    return true;
}

bool WarmReconnectPolicy::shouldLogFailure(int failures)
{
    return failures > 0 && (failures & (failures - 1)) == 0;
}
