#pragma once
// A clock for tests: time stands still until the test moves it. Moving it
// fires the timers that fall due, in deadline order (ties in the order they
// were scheduled), each with the clock reading its own deadline. Usable from
// any thread; a timer runs on the thread that scheduled it.
#include "core/time/Clock.h"

#include <QDateTime>
#include <cstdint>
#include <mutex>
#include <vector>

class QThread;

class VirtualClock final : public Clock {
public:
    // Uptime and boot time start at zero; wall time at `wallStart`.
    explicit VirtualClock(QDateTime wallStart = QDateTime::fromSecsSinceEpoch(1704067200, Qt::UTC));
    ~VirtualClock() override;

    Duration uptime() const override;
    Duration bootTime() const override;
    QDateTime wallTime() const override;
    TimerHandle schedule(Duration delay, std::function<void()> work) override;

    // Moves time forward by `by` (or up to the uptime `to`), firing every timer
    // that falls due on the way, including timers those timers schedule.
    // A timer of the calling thread runs before advance returns; a timer of
    // another thread is posted to that thread's event loop.
    void advance(Duration by);
    void advanceTo(Duration to);
    // The machine sleeps for `by`: boot and wall time move, uptime and its
    // timers do not, as with CLOCK_MONOTONIC timers on Linux.
    void suspend(Duration by);

    // Timers scheduled and neither fired nor cancelled.
    int pendingTimers() const;

private:
    struct Timer {
        Duration deadline;
        std::uint64_t sequence;
        QThread* thread;
        std::shared_ptr<std::atomic<bool>> cancelled;
        std::function<void()> work;
    };
    bool takeNextDue(Duration limit, Timer& out);

    mutable std::mutex m_mutex;
    Duration m_uptime{};
    Duration m_suspended{};
    QDateTime m_wallStart;
    std::uint64_t m_nextSequence = 0;
    std::vector<Timer> m_timers;
};
