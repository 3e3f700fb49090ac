#include "core/queue/SerialQueue.h"
#include "core/async/ThreadHop.h"
#include "core/queue/MainQueue.h"

#include "support/EventLoopPump.h"

#include <QPointer>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <numeric>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;

namespace {
QString label()
{
    return QStringLiteral("TalvenoraQuive.queue-test");
}
}

TEST(SerialQueueTests, RunsWorkOneAtATimeInQueueOrder)
{
    SerialQueue queue(label());
    std::vector<int> seen;
    std::atomic<int> running = 0;
    std::atomic<bool> overlapped = false;
    for (int i = 0; i < 1000; ++i) {
        queue.async([&, i] {
            if (running.fetch_add(1) != 0)
                overlapped = true;
            seen.push_back(i);
            running.fetch_sub(1);
        });
    }
    auto count = queue.sync<size_t>([&] { return seen.size(); });
    std::vector<int> expected(1000);
    std::iota(expected.begin(), expected.end(), 0);
    EXPECT_EQ(count, 1000u);
    EXPECT_EQ(seen, expected);
    EXPECT_FALSE(overlapped);
}

TEST(SerialQueueTests, SyncRunsOnTheQueueAndRefusesItsOwnThread)
{
    SerialQueue queue(label());
    EXPECT_FALSE(queue.isCurrent());
    QThread* ranOn = queue.sync<QThread*>([] { return QThread::currentThread(); });
    EXPECT_EQ(ranOn, queue.thread());

    bool refused = false;
    queue.sync([&] {
        EXPECT_TRUE(queue.isCurrent());
        try {
            queue.sync([] {});
        } catch (const std::logic_error&) {
            refused = true;
        }
    });
    EXPECT_TRUE(refused);
}

TEST(SerialQueueTests, SyncCarriesTheWorksExceptionBackToTheCaller)
{
    SerialQueue queue(label());
    EXPECT_THROW(queue.sync([] { throw std::runtime_error("boom"); }), std::runtime_error);
    // The queue survives and keeps working.
    EXPECT_EQ(queue.sync<int>([] { return 7; }), 7);
}

TEST(SerialQueueTests, DestructionRunsTheWorkAlreadyQueued)
{
    std::vector<int> seen;
    {
        SerialQueue queue(label());
        queue.async([] { QThread::msleep(20); }); // the rest queue up behind it
        for (int i = 0; i < 100; ++i)
            queue.async([&seen, i] { seen.push_back(i); });
    }
    ASSERT_EQ(seen.size(), 100u);
    EXPECT_EQ(seen.front(), 0);
    EXPECT_EQ(seen.back(), 99);
}

TEST(SerialQueueTests, AFreshQueuesThreadTakesWorkHandedToItAtOnce)
{
    // Work handed to the thread (a cancellation hopping to the network
    // thread) right after the queue is made must run there, not on the
    // caller's thread: the thread's loop exists when the constructor returns.
    for (int i = 0; i < 20; ++i) {
        SerialQueue queue(label());
        std::atomic<QThread*> ranOn = nullptr;
        ThreadHop::post(queue.thread(), [&ranOn] { ranOn = QThread::currentThread(); });
        queue.sync([] {});
        EXPECT_EQ(ranOn.load(), queue.thread());
    }
}

TEST(SerialQueueTests, QueueMayBeDestroyedFromItsOwnWork)
{
    auto* queue = new SerialQueue(label());
    std::atomic<bool> done = false;
    QPointer<QThread> thread;
    queue->async([&] {
        thread = QThread::currentThread();
        delete queue;
        done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done.load(); }));
    // The thread object is released on the main thread once the thread has ended.
    EXPECT_TRUE(pumpUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return thread.isNull();
    }));
}

TEST(MainQueueTests, RunsWorkOnTheMainThreadAndHonoursCancel)
{
    std::vector<int> seen;
    std::atomic<bool> fromQueue = false;
    SerialQueue queue(label());
    queue.sync([&] {
        MainQueue::async([&] {
            fromQueue = MainQueue::isCurrent();
            seen.push_back(1);
        });
    });
    MainQueue::async([&] { seen.push_back(2); });
    auto cancelled = MainQueue::after(5ms, [&] { seen.push_back(99); });
    MainQueue::after(5ms, [&] { seen.push_back(3); });
    cancelled.cancel();
    // The cancelled timer falls due before the last one: had it fired, it would be in `seen` by now.
    ASSERT_TRUE(pumpUntil([&] { return seen.size() >= 3; }));
    EXPECT_TRUE(fromQueue);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
}
