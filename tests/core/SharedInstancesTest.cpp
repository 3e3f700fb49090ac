#include "core/shared/SharedInstances.h"
#include "core/shared/LifetimeGuard.h"

#include <gtest/gtest.h>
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
