#include "core/queue/SerialQueue.h"
#include "core/time/LiveClock.h"
#include "core/time/VirtualClock.h"

#include "support/EventLoopPump.h"

#include <QDateTime>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace std::chrono_literals;

TEST(LiveClockTests, ReadsTheKernelClocks)
{
    auto& clock = LiveClock::shared();
    auto up1 = clock.uptime();
    auto boot = clock.bootTime();
    auto up2 = clock.uptime();
    EXPECT_LE(up1, up2);
    // Boot time also counts suspended time, so it is never behind uptime.
    EXPECT_GE(boot, up1);
    EXPECT_LE(std::abs(clock.wallTime().msecsTo(QDateTime::currentDateTimeUtc())), 1000);
}

TEST(LiveClockTests, ScheduledWorkFiresOnTheCallingThreadUnlessCancelled)
{
    auto& clock = LiveClock::shared();
    bool fired = false;
    bool cancelledFired = false;
    QThread* firedOn = nullptr;
    clock.schedule(5ms, [&] {
        fired = true;
        firedOn = QThread::currentThread();
    });
    clock.schedule(5ms, [&] { cancelledFired = true; }).cancel();
    // Timers fire in the order they fall due: the cancelled one would come before this one.
    bool later = false;
    clock.schedule(10ms, [&] { later = true; });
    ASSERT_TRUE(pumpUntil([&] { return fired && later; }));
    EXPECT_EQ(firedOn, QThread::currentThread());
    EXPECT_FALSE(cancelledFired);
}

TEST(VirtualClockTests, FiresDueTimersInOrderEachAtItsDeadline)
{
    VirtualClock clock;
    std::vector<std::string> fired;
    auto record = [&](std::string name) {
        return [&, name] { fired.push_back(name + "@" + std::to_string(clock.uptime() / 1ms)); };
    };
    clock.schedule(300ms, record("c"));
    clock.schedule(100ms, record("a1"));
    clock.schedule(100ms, record("a2"));
    clock.schedule(900ms, record("late"));
    // A timer that schedules another one inside the same advance sees it fire too.
    clock.schedule(200ms, [&] {
        fired.push_back("b@" + std::to_string(clock.uptime() / 1ms));
        clock.schedule(50ms, record("b+50"));
    });
    clock.schedule(10ms, record("cancelled")).cancel();

    clock.advance(500ms);

    EXPECT_EQ(fired, (std::vector<std::string>{"a1@100", "a2@100", "b@200", "b+50@250", "c@300"}));
    EXPECT_EQ(clock.uptime(), 500ms);
    EXPECT_EQ(clock.pendingTimers(), 1);
    clock.advanceTo(900ms);
    EXPECT_EQ(fired.back(), "late@900");
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(VirtualClockTests, TimeNeverMovesBackAndSuspendSkipsUptime)
{
    VirtualClock clock(QDateTime::fromSecsSinceEpoch(1000, Qt::UTC));
    clock.advance(2s);
    clock.advanceTo(1s);
    clock.advance(-5s);
    EXPECT_EQ(clock.uptime(), 2s);

    bool fired = false;
    clock.schedule(1s, [&] { fired = true; });
    clock.suspend(10s);
    EXPECT_FALSE(fired);
    EXPECT_EQ(clock.uptime(), 2s);
    EXPECT_EQ(clock.bootTime(), 12s);
    EXPECT_EQ(clock.wallTime(), QDateTime::fromSecsSinceEpoch(1012, Qt::UTC));
}

TEST(VirtualClockTests, TimerOfAnotherThreadRunsOnThatThread)
{
    VirtualClock clock;
    SerialQueue queue(QStringLiteral("TalvenoraQuive.clock-test"));
    std::atomic<bool> ranOnQueue = false;
    queue.sync([&] { clock.schedule(1s, [&] { ranOnQueue = queue.isCurrent(); }); });
    clock.advance(1s);
    queue.sync([] {}); // the timer was posted before this
    EXPECT_TRUE(ranOnQueue);
}
