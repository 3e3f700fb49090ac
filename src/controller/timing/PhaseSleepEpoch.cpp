#include "controller/timing/PhaseSleepEpoch.h"

#include "core/shared/SharedInstances.h"

#include <mutex>

namespace {
std::mutex epochLock;
std::uint64_t epochValue = 0;
}

std::uint64_t PhaseSleepEpoch::bump()
{
    SharedInstances::registerReset(&PhaseSleepEpoch::resetForTests);
    std::lock_guard guard(epochLock);
    return ++epochValue;
}

std::uint64_t PhaseSleepEpoch::current()
{
    std::lock_guard guard(epochLock);
    return epochValue;
}

void PhaseSleepEpoch::resetForTests()
{
    std::lock_guard guard(epochLock);
    epochValue = 0;
}
