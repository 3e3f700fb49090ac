#include "insertion/LearnerSystemTime.h"

#include <time.h>

namespace {
quint64 milliseconds(clockid_t clock)
{
    timespec ts{};
    clock_gettime(clock, &ts);
    return (quint64(ts.tv_sec) * 1000000000ull + quint64(ts.tv_nsec)) / 1000000ull;
}
}

quint64 LearnerSystemTime::nowMs()
{
    return milliseconds(CLOCK_BOOTTIME);
}

quint64 LearnerSystemTime::uptimeMs()
{
    return milliseconds(CLOCK_MONOTONIC);
}
