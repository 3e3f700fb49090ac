#include "core/time/LiveClock.h"

#include "core/time/Durations.h"

#include <QDateTime>
#include <QTimer>
#include <atomic>
#include <memory>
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

namespace {

// Qt timers count whole milliseconds in an int (about 24.8 days); a longer
// delay is waited for in such steps, never wrapped into a timer that fires
// at once or never.
void arm(Clock::Duration delay, std::shared_ptr<std::atomic<bool>> cancelled, std::function<void()> work)
{
    // Rounding up never fires early.
    const auto wanted = Durations::saturatingCast<std::chrono::milliseconds>(
        std::chrono::ceil<std::chrono::duration<long double, std::milli>>(std::max(delay, Clock::Duration::zero())));
    const auto step = Durations::timerInterval(wanted);
    const bool last = step == wanted;
    const Clock::Duration rest = last ? Clock::Duration::zero() : delay - step;
    // Without a context object the timer lives on, and fires on, the calling thread.
    QTimer::singleShot(step, Qt::PreciseTimer, [cancelled, work = std::move(work), last, rest]() mutable {
        if (cancelled->load())
            return;
        if (last)
            work();
        else
            arm(rest, std::move(cancelled), std::move(work));
    });
}

}

TimerHandle LiveClock::schedule(Duration delay, std::function<void()> work)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    arm(delay, cancelled, std::move(work));
    return TimerHandle(cancelled);
}
