#include "core/shared/SharedInstances.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/LifetimeGuard.h"
#include "support/ChildEnvironment.h"
#include "support/ChildRoutine.h"

#include <QCoreApplication>
#include <QProcess>
#include <cstdio>
#include <gtest/gtest.h>
#include <memory>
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

void say(const char* line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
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
    EXPECT_EQ(run.lines,
              (QStringList{QStringLiteral("main returns"), QStringLiteral("newest end"),
                           QStringLiteral("queued work ran"), QStringLiteral("queue ended")}));
}

TEST(SharedInstancesTest, AQueueDestroyedAfterTheApplicationStillLetsTheProcessEnd)
{
    const ExitRun run = runExitRoutine(QStringLiteral("queue-outlives-application"));
    EXPECT_TRUE(run.ended) << "the process hung after main() returned";
    EXPECT_EQ(run.lines, QStringList{QStringLiteral("main returns")});
}
