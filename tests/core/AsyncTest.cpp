#include "core/async/CancellationSource.h"
#include "core/async/Continuation.h"
#include "core/async/HardDeadline.h"
#include "core/async/Race.h"
#include "core/async/SharedTask.h"
#include "core/async/Sleep.h"
#include "core/async/TaskGroup.h"
#include "core/async/WhenAll.h"
#include "core/async/WithDeadline.h"
#include "core/error/CancellationError.h"
#include "core/queue/SerialQueue.h"
#include "core/time/LiveClock.h"
#include "core/time/VirtualClock.h"

#include "support/EventLoopPump.h"
#include "support/TaskProbe.h"

#include <QElapsedTimer>
#include <QString>
#include <QThread>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

using namespace std::chrono_literals;

namespace {

struct TimeoutError : std::runtime_error {
    TimeoutError()
        : std::runtime_error("timed out")
    {
    }
};

// Sleeps on the clock; on cancellation it still has to tidy up across one
// more event-loop turn before it ends, and records when it has.
QCoro::Task<int> sleepyWorker(Clock& clock, Clock::Duration duration, int value, CancellationToken token,
                              std::vector<std::string>& log, std::string name)
{
    bool cancelled = false;
    try {
        co_await Async::sleep(clock, duration, token);
    } catch (const CancellationError&) {
        cancelled = true;
    }
    if (cancelled) {
        log.push_back(name + " cancelled");
        co_await Async::sleep(LiveClock::shared(), 0ms);
        log.push_back(name + " cleaned up");
        throw CancellationError();
    }
    log.push_back(name + " finished");
    co_return value;
}

}

TEST(CancellationTests, TokenSourceAndCallbacks)
{
    CancellationToken never;
    EXPECT_FALSE(never.isCancelled());
    EXPECT_FALSE(never.canBeCancelled());
    EXPECT_NO_THROW(never.throwIfCancelled());

    CancellationSource source;
    auto token = source.token();
    auto copy = token;
    int calls = 0;
    int droppedCalls = 0;
    auto registration = token.onCancel([&] { ++calls; });
    (void)token.onCancel([&] { ++droppedCalls; }); // registration dropped at once
    source.cancel();
    source.cancel();
    EXPECT_TRUE(copy.isCancelled());
    EXPECT_THROW(copy.throwIfCancelled(), CancellationError);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(droppedCalls, 0);
    // Registering after the fact runs the callback at once.
    auto late = token.onCancel([&] { ++calls; });
    EXPECT_EQ(calls, 2);
}

TEST(CancellationTests, LinkedSourceFollowsItsParentOnly)
{
    CancellationSource parent;
    CancellationSource childA(parent.token());
    CancellationSource childB(parent.token());
    childA.cancel();
    EXPECT_TRUE(childA.isCancelled());
    EXPECT_FALSE(parent.isCancelled());
    EXPECT_FALSE(childB.isCancelled());
    parent.cancel();
    EXPECT_TRUE(childB.token().isCancelled());
}

TEST(SleepTests, WakesOnlyWhenVirtualTimeArrives)
{
    VirtualClock clock;
    auto sleeper = probe(Async::sleep(clock, 3s));
    clock.advance(2999ms);
    EXPECT_FALSE(sleeper->done);
    clock.advance(1ms);
    EXPECT_TRUE(sleeper->done);
    EXPECT_FALSE(sleeper->error);
}

TEST(SleepTests, CancellationFromAnotherThreadWakesTheSleeperOnItsOwnThread)
{
    VirtualClock clock;
    CancellationSource source;
    QThread* resumedOn = nullptr;
    // Coroutine lambdas are named so that their captures outlive the coroutine.
    auto body = [&]() -> QCoro::Task<void> {
        try {
            co_await Async::sleep(clock, 1h, source.token());
        } catch (...) {
            resumedOn = QThread::currentThread();
            throw;
        }
    };
    auto sleeper = probe(body());
    ASSERT_EQ(clock.pendingTimers(), 1);
    SerialQueue other(QStringLiteral("TalvenoraQuive.cancel-test"));
    other.sync([&] { source.cancel(); });
    ASSERT_TRUE(pumpUntil([&] { return sleeper->done; }));
    EXPECT_TRUE(sleeper->failedWith<CancellationError>());
    EXPECT_EQ(resumedOn, QThread::currentThread());
    EXPECT_EQ(clock.pendingTimers(), 0) << "a cancelled sleep withdraws its timer";

    CancellationSource already;
    already.cancel();
    auto immediate = probe(Async::sleep(clock, 1s, already.token()));
    EXPECT_TRUE(immediate->failedWith<CancellationError>());
}

TEST(RaceTests, ReturnsTheFirstResultOnlyAfterTheLoserHasEnded)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto race = probe(Async::race([&](CancellationToken t) { return sleepyWorker(clock, 1s, 1, t, log, "fast"); },
                                  [&](CancellationToken t) { return sleepyWorker(clock, 10s, 2, t, log, "slow"); }));
    clock.advance(1s);
    // The loser still has to clean up, so the race is not over yet.
    EXPECT_FALSE(race->done);
    ASSERT_TRUE(pumpUntil([&] { return race->done; }));
    EXPECT_EQ(*race->value, 1);
    EXPECT_EQ(log, (std::vector<std::string>{"fast finished", "slow cancelled", "slow cleaned up"}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(RaceTests, FirstToEndDecidesEvenWithAnError)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto race = probe(Async::race([&](CancellationToken t) { return sleepyWorker(clock, 5s, 1, t, log, "slow"); },
                                  [&](CancellationToken t) -> QCoro::Task<int> {
                                      co_await Async::sleep(clock, 1s, t);
                                      throw std::runtime_error("provider failed");
                                  }));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return race->done; }));
    EXPECT_TRUE(race->failedWith<std::runtime_error>());
    EXPECT_EQ(log.back(), "slow cleaned up");
}

TEST(RaceTests, CancellingTheCallerCancelsBothAndThrowsCancellation)
{
    VirtualClock clock;
    std::vector<std::string> log;
    CancellationSource caller;
    auto race = probe(Async::race([&](CancellationToken t) { return sleepyWorker(clock, 5s, 1, t, log, "a"); },
                                  [&](CancellationToken t) { return sleepyWorker(clock, 5s, 2, t, log, "b"); },
                                  caller.token()));
    caller.cancel();
    ASSERT_TRUE(pumpUntil([&] { return race->done; }));
    EXPECT_TRUE(race->failedWith<CancellationError>());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.ends_with("cleaned up"); }), 2);
}

// The owner of a group reads events until it has seen `wanted` of them,
// then finishes the group; it returns what it saw.
QCoro::Task<std::vector<int>> readGroup(Clock& clock, std::vector<std::string>& log,
                                        std::vector<std::pair<Clock::Duration, int>> children, std::size_t wanted,
                                        CancellationToken parent = {})
{
    Async::TaskGroup<int> group(parent);
    for (auto [duration, value] : children)
        group.add([&clock, &log, duration = duration, value = value](CancellationToken t) {
            return sleepyWorker(clock, duration, value, t, log, std::to_string(value));
        });
    std::vector<int> seen;
    std::exception_ptr failure;
    try {
        while (seen.size() < wanted) {
            auto event = co_await group.next();
            if (!event)
                break;
            seen.push_back(*event);
        }
    } catch (...) {
        failure = std::current_exception();
    }
    co_await group.finish();
    if (failure)
        std::rethrow_exception(failure);
    co_return seen;
}

TEST(TaskGroupTests, EventsComeInArrivalOrderAndEndWhenNoChildIsLeft)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto owner = probe(readGroup(clock, log, {{3s, 3}, {1s, 1}, {2s, 2}}, 10));
    clock.advance(1s);
    clock.advance(1s);
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return owner->done; }));
    ASSERT_FALSE(owner->error);
    EXPECT_EQ(*owner->value, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(TaskGroupTests, FinishCancelsAndAwaitsTheRestBeforeTheOwnerGoesOn)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto owner = probe(readGroup(clock, log, {{5s, 5}, {1s, 1}, {9s, 9}}, 1));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return owner->done; }));
    EXPECT_EQ(*owner->value, (std::vector<int>{1}));
    // Both losers had tidied up before the owner's result existed.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.ends_with("cleaned up"); }), 2);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

// One child fails after a second while another is still sleeping.
QCoro::Task<void> ownerOfAFailingChild(Clock& clock, std::vector<std::string>& log)
{
    Async::TaskGroup<int> group;
    group.add([&clock, &log](CancellationToken t) { return sleepyWorker(clock, 5s, 5, t, log, "slow"); });
    group.add([&clock](CancellationToken t) -> QCoro::Task<int> {
        co_await Async::sleep(clock, 1s, t);
        throw std::runtime_error("provider failed");
    });
    std::exception_ptr failure;
    try {
        co_await group.next();
    } catch (...) {
        failure = std::current_exception();
    }
    EXPECT_EQ(group.running(), 1);
    co_await group.finish();
    std::rethrow_exception(failure);
}

TEST(TaskGroupTests, AChildsErrorReachesTheOwnerAndTheOthersAreStillAwaited)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto owner = probe(ownerOfAFailingChild(clock, log));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return owner->done; }));
    EXPECT_TRUE(owner->failedWith<std::runtime_error>());
    EXPECT_EQ(log, (std::vector<std::string>{"slow cancelled", "slow cleaned up"}));
}

TEST(TaskGroupTests, CancellingTheParentCancelsEveryChild)
{
    VirtualClock clock;
    std::vector<std::string> log;
    CancellationSource parent;
    auto owner = probe(readGroup(clock, log, {{5s, 5}, {7s, 7}}, 2, parent.token()));
    parent.cancel();
    ASSERT_TRUE(pumpUntil([&] { return owner->done; }));
    // Cancelled children report their CancellationError as their event.
    EXPECT_TRUE(owner->failedWith<CancellationError>());
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](auto& l) { return l.ends_with("cleaned up"); }), 2);
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(DeadlineTests, FiresOnTheVirtualClockWithoutRealWaiting)
{
    VirtualClock clock;
    std::vector<std::string> log;
    QElapsedTimer real;
    real.start();
    auto call = probe(Async::withDeadline(
        clock, 30s, [&](CancellationToken t) { return sleepyWorker(clock, 1h, 1, t, log, "request"); },
        [] { return TimeoutError(); }));
    clock.advance(30s);
    ASSERT_TRUE(pumpUntil([&] { return call->done; }));
    EXPECT_TRUE(call->failedWith<TimeoutError>());
    EXPECT_EQ(log, (std::vector<std::string>{"request cancelled", "request cleaned up"}));
    EXPECT_LT(real.elapsed(), 500);
}

TEST(DeadlineTests, OperationInTimeOrWithoutDeadlineKeepsItsValue)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto inTime = probe(Async::withDeadline(
        clock, 2s, [&](CancellationToken t) { return sleepyWorker(clock, 1s, 7, t, log, "quick"); },
        [] { return TimeoutError(); }));
    auto unbounded = probe(Async::withDeadline(
        clock, 0s, [&](CancellationToken t) { return sleepyWorker(clock, 1h, 8, t, log, "long"); },
        [] { return TimeoutError(); }));
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return inTime->done; }));
    EXPECT_EQ(*inTime->value, 7);
    EXPECT_EQ(clock.pendingTimers(), 1) << "only the unbounded operation's own sleep is left";
    clock.advance(1h);
    ASSERT_TRUE(unbounded->done);
    EXPECT_EQ(*unbounded->value, 8);
}

TEST(HardDeadlineTests, UnusableDeadlinesFailAtOnceWithoutStartingTheOperation)
{
    VirtualClock clock;
    for (double seconds : {0.0, -1.0, std::numeric_limits<double>::infinity(), std::nan("")}) {
        bool started = false;
        auto call = probe(Async::withHardDeadline(
            clock, std::chrono::duration<double>(seconds),
            [&](CancellationToken) -> QCoro::Task<int> {
                started = true;
                co_return 1;
            },
            [] { return TimeoutError(); }));
        ASSERT_TRUE(call->done) << seconds;
        EXPECT_TRUE(call->failedWith<TimeoutError>()) << seconds;
        EXPECT_FALSE(started) << seconds;
    }
}

TEST(HardDeadlineTests, BoundsTheWholeOperationAndCapsLongDeadlinesAtADay)
{
    VirtualClock clock;
    std::vector<std::string> log;
    auto inTime = probe(Async::withHardDeadline(
        clock, std::chrono::duration<double>(1.5),
        [&](CancellationToken t) { return sleepyWorker(clock, 1s, 7, t, log, "quick"); },
        [] { return TimeoutError(); }));
    auto failing = probe(Async::withHardDeadline(
        clock, std::chrono::duration<double>(5.0),
        [&](CancellationToken) -> QCoro::Task<int> { throw std::logic_error("own failure"); },
        [] { return TimeoutError(); }));
    auto capped = probe(Async::withHardDeadline(
        clock, std::chrono::duration<double>(200000.0),
        [&](CancellationToken t) { return sleepyWorker(clock, 48h, 8, t, log, "long"); },
        [] { return TimeoutError(); }));
    EXPECT_TRUE(failing->failedWith<std::logic_error>()) << "its own error, not a time-out";
    clock.advance(1s);
    ASSERT_TRUE(pumpUntil([&] { return inTime->done; }));
    EXPECT_EQ(*inTime->value, 7);
    clock.advance(24h - 1s - 1ms);
    EXPECT_FALSE(capped->done);
    clock.advance(1ms);
    ASSERT_TRUE(pumpUntil([&] { return capped->done; }));
    EXPECT_TRUE(capped->failedWith<TimeoutError>());
    EXPECT_EQ(log.back(), "long cleaned up");
    EXPECT_EQ(clock.pendingTimers(), 0);
}

TEST(WhenAllTests, CollectsEveryResultInOrder)
{
    VirtualClock clock;
    auto later = [&](Clock::Duration d, QString v) -> QCoro::Task<QString> {
        co_await Async::sleep(clock, d);
        co_return v;
    };
    auto three = [&]() -> QCoro::Task<int> {
        co_await Async::sleep(clock, 3s);
        co_return 3;
    };
    auto tuple = probe(Async::whenAll(later(2s, u"two"_s), Async::sleep(clock, 1s), three()));
    std::vector<QCoro::Task<QString>> tasks;
    tasks.push_back(later(3s, u"c"_s));
    tasks.push_back(later(1s, u"a"_s));
    tasks.push_back(later(2s, u"b"_s));
    auto vector = probe(Async::whenAll(std::move(tasks)));
    clock.advance(2s);
    EXPECT_FALSE(tuple->done);
    EXPECT_FALSE(vector->done);
    clock.advance(1s);
    ASSERT_TRUE(tuple->done && vector->done);
    EXPECT_EQ(std::get<0>(*tuple->value), u"two"_s);
    EXPECT_EQ(std::get<2>(*tuple->value), 3);
    EXPECT_EQ(*vector->value, (std::vector<QString>{u"c"_s, u"a"_s, u"b"_s}));
}

TEST(WhenAllTests, WaitsForAllThenRethrowsTheFirstFailure)
{
    VirtualClock clock;
    bool slowEnded = false;
    auto fail = [&](Clock::Duration d, const char* what) -> QCoro::Task<void> {
        co_await Async::sleep(clock, d);
        throw std::runtime_error(what);
    };
    std::vector<QCoro::Task<void>> tasks;
    tasks.push_back(fail(2s, "first"));
    tasks.push_back(fail(1s, "second"));
    auto slow = [&]() -> QCoro::Task<void> {
        co_await Async::sleep(clock, 5s);
        slowEnded = true;
    };
    tasks.push_back(slow());
    auto all = probe(Async::whenAll(std::move(tasks)));
    clock.advance(2s);
    EXPECT_FALSE(all->done) << "one task is still running";
    clock.advance(3s);
    ASSERT_TRUE(all->done);
    EXPECT_TRUE(slowEnded);
    try {
        std::rethrow_exception(all->error);
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "first");
    }
}

TEST(SharedTaskTests, OneWaiterCancelledOthersStillGetTheValueWorkRunsOnce)
{
    VirtualClock clock;
    int runs = 0;
    Async::SharedTask<QString> shared([&](CancellationToken t) -> QCoro::Task<QString> {
        ++runs;
        co_await Async::sleep(clock, 2s, t);
        co_return QStringLiteral("token");
    });
    CancellationSource impatient;
    auto a = probe(shared.wait());
    auto b = probe(shared.wait(impatient.token()));
    auto c = probe(shared.wait());
    impatient.cancel();
    ASSERT_TRUE(pumpUntil([&] { return b->done; }));
    EXPECT_TRUE(b->failedWith<CancellationError>());
    EXPECT_FALSE(a->done);
    clock.advance(2s);
    ASSERT_TRUE(a->done && c->done);
    EXPECT_EQ(*a->value, u"token"_s);
    EXPECT_EQ(*c->value, u"token"_s);
    EXPECT_EQ(runs, 1);
    // A late caller gets the finished result without running the work again.
    auto late = probe(shared.wait());
    EXPECT_TRUE(late->done);
    EXPECT_EQ(*late->value, u"token"_s);
    EXPECT_EQ(runs, 1);
}

TEST(SharedTaskTests, ExplicitCancelEndsTheWorkForEveryWaiter)
{
    VirtualClock clock;
    Async::SharedTask<void> shared([&](CancellationToken t) { return Async::sleep(clock, 1h, t); });
    auto a = probe(shared.wait());
    auto b = probe(shared.wait());
    shared.cancel();
    ASSERT_TRUE(pumpUntil([&] { return a->done && b->done; }));
    EXPECT_TRUE(a->failedWith<CancellationError>());
    EXPECT_TRUE(b->failedWith<CancellationError>());
    EXPECT_TRUE(shared.isFinished());
}

TEST(ContinuationTests, ResumesExactlyOnce)
{
    Continuation<int> continuation;
    auto first = probe([](Continuation<int>& c) -> QCoro::Task<int> { co_return co_await c; }(continuation));
    auto second = probe([](Continuation<int>& c) -> QCoro::Task<int> { co_return co_await c; }(continuation));
    auto resumer = continuation.resumer();
    EXPECT_TRUE(continuation.resume(1));
    EXPECT_FALSE(continuation.resume(2));
    EXPECT_FALSE(resumer.resume(3));
    EXPECT_FALSE(resumer.fail(std::make_exception_ptr(std::runtime_error("late"))));
    ASSERT_TRUE(first->done && second->done);
    EXPECT_EQ(*first->value, 1);
    EXPECT_EQ(*second->value, 1);
}

TEST(ContinuationTests, DestructionWithoutResumeFailsWaitersAndLaterResumesAreIgnored)
{
    auto plain = std::make_unique<Continuation<void>>();
    auto custom = std::make_unique<Continuation<void>>(std::make_exception_ptr(TimeoutError()));
    auto plainResumer = plain->resumer();
    auto waitPlain = probe([](Continuation<void>& c) -> QCoro::Task<void> { co_await c; }(*plain));
    auto waitCustom = probe([](Continuation<void>& c) -> QCoro::Task<void> { co_await c; }(*custom));
    plain.reset();
    custom.reset();
    ASSERT_TRUE(waitPlain->done && waitCustom->done);
    EXPECT_TRUE(waitPlain->failedWith<CancellationError>());
    EXPECT_TRUE(waitCustom->failedWith<TimeoutError>());
    EXPECT_FALSE(plainResumer.resume());
}

TEST(ContinuationTests, ResumeFromAnotherThreadContinuesOnTheWaitersThread)
{
    Continuation<QString> continuation;
    QThread* resumedOn = nullptr;
    auto body = [&]() -> QCoro::Task<QString> {
        auto value = co_await continuation;
        resumedOn = QThread::currentThread();
        co_return value;
    };
    auto waiter = probe(body());
    SerialQueue worker(QStringLiteral("TalvenoraQuive.continuation-test"));
    worker.sync([r = continuation.resumer()] { r.resume(QStringLiteral("from worker")); });
    EXPECT_FALSE(waiter->done) << "resumption waits for the waiter's own loop";
    ASSERT_TRUE(pumpUntil([&] { return waiter->done; }));
    EXPECT_EQ(*waiter->value, u"from worker"_s);
    EXPECT_EQ(resumedOn, QThread::currentThread());
}
