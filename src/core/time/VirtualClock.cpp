#include "core/time/VirtualClock.h"

#include "core/async/ThreadHop.h"

#include <QThread>
#include <algorithm>

VirtualClock::VirtualClock(QDateTime wallStart)
    : m_wallStart(std::move(wallStart))
{
}

VirtualClock::~VirtualClock() = default;

Clock::Duration VirtualClock::uptime() const
{
    std::lock_guard lock(m_mutex);
    return m_uptime;
}

Clock::Duration VirtualClock::bootTime() const
{
    std::lock_guard lock(m_mutex);
    return m_uptime + m_suspended;
}

QDateTime VirtualClock::wallTime() const
{
    std::lock_guard lock(m_mutex);
    auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(m_uptime + m_suspended);
    return m_wallStart.addMSecs(elapsed.count());
}

TimerHandle VirtualClock::schedule(Duration delay, std::function<void()> work)
{
    auto cancelled = std::make_shared<std::atomic<bool>>(false);
    std::lock_guard lock(m_mutex);
    m_timers.push_back(Timer{m_uptime + std::max(delay, Duration::zero()), m_nextSequence++, QThread::currentThread(),
                             cancelled, std::move(work)});
    return TimerHandle(cancelled);
}

void VirtualClock::advance(Duration by)
{
    Duration target;
    {
        std::lock_guard lock(m_mutex);
        target = m_uptime + std::max(by, Duration::zero());
    }
    advanceTo(target);
}

void VirtualClock::advanceTo(Duration to)
{
    Timer timer;
    // The lock is released while a timer runs: it may read the clock or
    // schedule further timers, which then fire in this same pass when due.
    while (takeNextDue(to, timer)) {
        auto thread = timer.thread;
        ThreadHop::runOn(thread, [cancelled = std::move(timer.cancelled), work = std::move(timer.work)] {
            if (!cancelled->load())
                work();
        });
    }
    std::lock_guard lock(m_mutex);
    m_uptime = std::max(m_uptime, to);
}

void VirtualClock::suspend(Duration by)
{
    std::lock_guard lock(m_mutex);
    m_suspended += std::max(by, Duration::zero());
}

int VirtualClock::pendingTimers() const
{
    std::lock_guard lock(m_mutex);
    return int(std::count_if(m_timers.begin(), m_timers.end(), [](const Timer& t) { return !t.cancelled->load(); }));
}

bool VirtualClock::takeNextDue(Duration limit, Timer& out)
{
    std::lock_guard lock(m_mutex);
    std::erase_if(m_timers, [](const Timer& t) { return t.cancelled->load(); });
    auto next = std::min_element(m_timers.begin(), m_timers.end(), [](const Timer& a, const Timer& b) {
        return a.deadline != b.deadline ? a.deadline < b.deadline : a.sequence < b.sequence;
    });
    if (next == m_timers.end() || next->deadline > limit)
        return false;
    out = std::move(*next);
    m_timers.erase(next);
    m_uptime = std::max(m_uptime, out.deadline);
    return true;
}
