#include "controller/timing/SystemPhaseClock.h"

#include <time.h>

namespace {
std::uint64_t read(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return static_cast<std::uint64_t>(ts.tv_sec) * 1'000'000'000u + static_cast<std::uint64_t>(ts.tv_nsec);
}
}

SystemPhaseClock& SystemPhaseClock::shared()
{
    // Stateless: nothing to reset between tests.
    static SystemPhaseClock clock;
    return clock;
}

std::uint64_t SystemPhaseClock::uptimeNanos() const
{
    return read(CLOCK_MONOTONIC);
}

std::uint64_t SystemPhaseClock::continuousNanos() const
{
    return read(CLOCK_BOOTTIME);
}
