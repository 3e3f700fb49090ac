#include "hub/window/HubContext.h"

#include "core/time/Clock.h"
#include "core/time/LiveClock.h"

#include <QDateTime>

QDateTime HubContext::currentTime() const
{
    if (now)
        return *now;
    return (clock ? *clock : static_cast<Clock&>(LiveClock::shared())).wallTime();
}
