#include "core/time/LiveClock.h"

#include <QDateTime>
#include <QTimer>
#include <time.h>

namespace {

Clock::Duration read(clockid_t id)
{
    timespec ts{};
    clock_gettime(id, &ts);
    return std::chrono::seconds(ts.tv_sec) + std::chrono::nanoseconds(ts.tv_nsec);
}

}

LiveClock& LiveClock::shared()
{
    static LiveClock clock;
    return clock;
}

Clock::Duration LiveClock::uptime() const
{
    return read(CLOCK_MONOTONIC);
}

Clock::Duration LiveClock::bootTime() const
{
    return read(CLOCK_BOOTTIME);
}

QDateTime LiveClock::wallTime() const
{
    return QDateTime::currentDateTimeUtc();
}

TimerHandle LiveClock::schedule(Duration delay, std::function<void()> work)
{
    // Qt timers count whole milliseconds; rounding up never fires early.
    auto ms = std::chrono::ceil<std::chrono::milliseconds>(std::max(delay, Duration::zero()));
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    // Without a context object the timer lives on, and fires on, the calling thread.
    QTimer::singleShot(ms, Qt::PreciseTimer, [cancelled, work = std::move(work)] {
        if (!cancelled->load())
            work();
    });
    return TimerHandle(cancelled);
}
