#include "core/shared/SharedInstances.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/LifetimeGuard.h"
#include "core/shared/SharedSlot.h"
#include "support/ChildEnvironment.h"
#include "support/ChildRoutine.h"

#include <QCoreApplication>
#include <QProcess>
#include <atomic>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
#include <thread>
#include <vector>

namespace {

std::vector<int>& calls()
{
    static std::vector<int> order;
    return order;
}

void resetOne()
{
    calls().push_back(1);
}
void resetTwo()
{
    calls().push_back(2);
}

}

TEST(SharedInstancesTest, ResetsEachRegisteredInstanceOnceNewestFirst)
{
    SharedInstances::registerReset(&resetOne);
    SharedInstances::registerReset(&resetTwo);
    SharedInstances::registerReset(&resetOne);
    calls().clear();
    SharedInstances::resetAll();
    EXPECT_EQ(calls(), (std::vector<int>{2, 1}));
}

TEST(LifetimeGuardTest, WatchersSeeTheOwnerGoAndCopiesHaveTheirOwnGuard)
{
    LifetimeGuard::Watcher watcher;
    LifetimeGuard::Watcher copyWatcher;
    EXPECT_FALSE(watcher.alive());
    {
        auto owner = std::make_unique<LifetimeGuard>();
        watcher = owner->watch();
        LifetimeGuard copy(*owner);
        copyWatcher = copy.watch();
        EXPECT_TRUE(watcher.alive());
        owner.reset();
        EXPECT_FALSE(watcher.alive());
        EXPECT_TRUE(copyWatcher.alive());
    }
    EXPECT_FALSE(copyWatcher.alive());
}

// What runs when a process that used shared instances returns from main():
// each case re-runs this test executable as a child routine and reads the
// lines it prints on the way out.
namespace {

// One call per line: the queue's thread and the main thread both write.
void say(const char* line)
{
    std::printf("%s\n", line);
    std::fflush(stdout);
}

std::unique_ptr<SerialQueue>& endedQueue()
{
    static std::unique_ptr<SerialQueue> queue;
    return queue;
}
void endQueue()
{
    endedQueue().reset();
    say("queue ended");
}
void endNewest()
{
    say("newest end");
}

[[maybe_unused]] const bool exitRoutinesAdded
    = ChildRoutine::add(QStringLiteral("ends-with-application"),
                        [] {
                            endedQueue() = std::make_unique<SerialQueue>(QStringLiteral("exit-test"));
                            SharedInstances::endWithApplication(&endQueue);
                            SharedInstances::endWithApplication(&endNewest);
                            SharedInstances::endWithApplication(&endQueue);
                            endedQueue()->async([] { say("queued work ran"); });
                            say("main returns");
                            return 0;
                        })
    && ChildRoutine::add(QStringLiteral("queue-outlives-application"), [] {
           // Destroyed with the statics, after the application object.
           static SerialQueue late(QStringLiteral("late"));
           late.sync([] {});
           say("main returns");
           return 0;
       });

struct ExitRun {
    QStringList lines;
    bool ended = false;
};

ExitRun runExitRoutine(const QString& routine)
{
    QProcess child;
    child.setProcessEnvironment(childEnvironment());
    child.start(QCoreApplication::applicationFilePath(), ChildRoutine::arguments(routine));
    ExitRun run;
    run.ended = child.waitForFinished(30000);
    if (!run.ended) {
        child.kill();
        child.waitForFinished();
    }
    run.lines = QString::fromUtf8(child.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return run;
}

}

TEST(SharedInstancesTest, EndsRunNewestFirstWhileTheApplicationStillDeliversWork)
{
    const ExitRun run = runExitRoutine(QStringLiteral("ends-with-application"));
    ASSERT_TRUE(run.ended) << "the process hung after main() returned";
    // The queue's work may run as soon as it is handed over, before or after
    // main() returns; it must run before its queue ends.
    QStringList sorted = run.lines;
    sorted.sort();
    EXPECT_EQ(sorted, (QStringList{QStringLiteral("main returns"), QStringLiteral("newest end"),
                                   QStringLiteral("queue ended"), QStringLiteral("queued work ran")}))
        << run.lines.join(u'|').toStdString();
    const auto at = [&](const char* line) { return run.lines.indexOf(QString::fromLatin1(line)); };
    EXPECT_LT(at("main returns"), at("newest end"));
    EXPECT_LT(at("newest end"), at("queue ended"));
    EXPECT_LT(at("queued work ran"), at("queue ended"));
}

TEST(SharedInstancesTest, AQueueDestroyedAfterTheApplicationStillLetsTheProcessEnd)
{
    const ExitRun run = runExitRoutine(QStringLiteral("queue-outlives-application"));
    EXPECT_TRUE(run.ended) << "the process hung after main() returned";
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("main returns")});
}

namespace {

struct Counted {
    static inline std::atomic_int made = 0;
    Counted() { ++made; }
};

SharedSlot<Counted>& countedSlot()
{
    static SharedSlot<Counted> slot;
    return slot;
}

// Made while a value kept beside it is read, and reads its own slot's state
// from the constructor: the shape of an account session that reads the build's
// environment through another static of its own file.
struct Neighbourly {
    bool neighbourSeen = false;
    Neighbourly() { neighbourSeen = countedSlot().has(); }
};

SharedSlot<Neighbourly>& neighbourlySlot()
{
    static SharedSlot<Neighbourly> slot;
    return slot;
}

struct SelfCalling {
    SelfCalling();
};

SharedSlot<SelfCalling>& selfCallingSlot()
{
    static SharedSlot<SelfCalling> slot;
    return slot;
}

SelfCalling::SelfCalling()
{
    selfCallingSlot().get([] { return std::make_unique<SelfCalling>(); });
}

}

TEST(SharedSlotTest, ConstructorsReachOtherSlotsAndThreadsShareOneConstruction)
{
    countedSlot().take();
    Counted::made = 0;
    std::vector<std::thread> threads;
    std::vector<Counted*> seen(8);
    for (std::size_t i = 0; i < seen.size(); ++i)
        threads.emplace_back([&, i] { seen[i] = &countedSlot().get([] { return std::make_unique<Counted>(); }); });
    for (auto& thread : threads)
        thread.join();
    EXPECT_EQ(Counted::made, 1);
    for (Counted* instance : seen)
        EXPECT_EQ(instance, seen.front());

    EXPECT_TRUE(neighbourlySlot().get([] { return std::make_unique<Neighbourly>(); }).neighbourSeen);
    EXPECT_TRUE(countedSlot().take());
    EXPECT_FALSE(countedSlot().has());
    countedSlot().get([] { return std::make_unique<Counted>(); });
    EXPECT_EQ(Counted::made, 2);
}

TEST(SharedSlotTest, AConstructorAskingForItsOwnInstanceStopsWithAMessageInsteadOfHanging)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(selfCallingSlot().get([] { return std::make_unique<SelfCalling>(); }),
                 "asked for itself while it was being made");
}
