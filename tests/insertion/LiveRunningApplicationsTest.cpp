// The desktop's running applications as the live workspace lists them, on
// the private desktop with the text-field application open.
#include "platform/Workspace.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldDesktopTest.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace std::chrono_literals;

namespace {

using LiveRunningApplications = TextFieldDesktopTest;

TEST_F(LiveRunningApplications, ListsAWindowedApplicationUntilItEnds)
{
    const qint32 pid = target->pid();
    std::vector<RunningApplication> apps;
    const auto isTarget = [&](const RunningApplication& app) { return app.processIdentifier == pid; };
    // The window manager lists a new window a moment after it shows it.
    ASSERT_TRUE(pumpUntil(
        [&] {
            apps = platform.workspace->runningApplications();
            return std::any_of(apps.begin(), apps.end(), isTarget);
        },
        10s));
    const auto listed = std::find_if(apps.begin(), apps.end(), isTarget);
    EXPECT_EQ(std::count_if(apps.begin(), apps.end(), isTarget), 1) << "one entry per process";
    ASSERT_TRUE(listed->bundleIdentifier.has_value());
    EXPECT_FALSE(listed->bundleIdentifier->isEmpty());
    ASSERT_TRUE(listed->launchDate.has_value());
    EXPECT_TRUE(listed->launchDate->isValid());
    EXPECT_EQ(platform.workspace->runningApplication(pid), *listed) << "the same identity and launch date by id";

    int ended = 0;
    const auto watch = platform.workspace->watchTermination(pid, [&] { ++ended; });
    target.reset();
    ASSERT_TRUE(pumpUntil([&] { return ended > 0; }, 10s));
    ASSERT_TRUE(drainMainQueue());
    EXPECT_EQ(ended, 1);
    EXPECT_FALSE(platform.workspace->runningApplication(pid).has_value());
}

}
