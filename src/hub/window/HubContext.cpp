#include "hub/window/HubContext.h"

#include "core/time/Clock.h"
#include "core/time/LiveClock.h"

#include <QDateTime>

QDateTime HubContext::currentTime() const
{
    if (now)
        return *now;
    return liveOrTestClock().wallTime();
}

Clock& HubContext::liveOrTestClock() const
{
    return clock ? *clock : LiveClock::shared();
}
