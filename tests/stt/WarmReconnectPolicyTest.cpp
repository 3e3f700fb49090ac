#include "support/EventLoopPump.h"

#include "net/DictationNetworkPath.h"
#include "stt/WarmConnectionEnvironment.h"
#include "stt/WarmNetworkAllowance.h"
#include "stt/WarmReconnectPolicy.h"

#include <gtest/gtest.h>

namespace {

TEST(WarmReconnectPolicyTest, BackoffDelaysWithJitter)
{
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (int failure = 1; failure <= 11; ++failure) {
        double base = expected[failure - 1];
        EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(failure), base);
        EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(failure, 0), base * 0.8);
        EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(failure, 1), base * 1.2);
        EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(failure, -3), base * 0.8);
        EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(failure, 7), base * 1.2);
    }
    EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(INT_MAX), 300);
    EXPECT_DOUBLE_EQ(WarmReconnectPolicy::delay(0), 1);
}

TEST(WarmReconnectPolicyTest, AttemptsWaitForTheDelayUnlessBypassed)
{
    WarmReconnectPolicy policy;
    policy.failures = 2;
    EXPECT_DOUBLE_EQ(policy.failed(100, 0.5), 4);
    EXPECT_FALSE(policy.canAttempt(103, false));
    EXPECT_TRUE(policy.canAttempt(104, false));
    EXPECT_TRUE(policy.canAttempt(50, true));
    policy.pathChanged(false, 105);
    EXPECT_FALSE(policy.canAttempt(200, true));
}

TEST(WarmReconnectPolicyTest, PathOutagesAndFlaps)
{
    WarmReconnectPolicy outage;
    outage.failures = 5;
    EXPECT_TRUE(outage.pathChanged(false, 10));
    EXPECT_TRUE(outage.pathChanged(true, 45));
    EXPECT_EQ(outage.failures, 0);
    EXPECT_DOUBLE_EQ(outage.nextAttempt, 46);

    WarmReconnectPolicy flapping;
    flapping.attempted(18);
    flapping.pathChanged(false, 10);
    flapping.pathChanged(true, 20);
    EXPECT_EQ(flapping.flapAttempts, 1);
    EXPECT_DOUBLE_EQ(flapping.nextAttempt, 21);
    flapping.pathChanged(false, 21);
    flapping.pathChanged(true, 22);
    EXPECT_DOUBLE_EQ(flapping.nextAttempt, 23); // max(22 + 1, 18 + 2)

    EXPECT_FALSE(flapping.pathChanged(true, 30));
    flapping.pathChanged(false, 31);
    flapping.transcriptCompleted(32);
    EXPECT_TRUE(flapping.canUsePath());
    EXPECT_FALSE(flapping.pathChanged(false, 33)); // same state: only the override goes
    EXPECT_FALSE(flapping.canUsePath());
}

TEST(WarmReconnectPolicyTest, FifteenSecondsOfReadinessClearTheBackoff)
{
    WarmReconnectPolicy policy;
    policy.failed(90, 0.5);
    EXPECT_FALSE(policy.observeReady(true, 100));
    EXPECT_FALSE(policy.observeReady(true, 114.9));
    EXPECT_TRUE(policy.observeReady(true, 115));
    EXPECT_EQ(policy.failures, 0);
    EXPECT_FALSE(policy.observeReady(true, 116)); // nothing left to clear

    policy.failed(120, 0.5);
    policy.observeReady(true, 121);
    policy.observeReady(false, 130);
    EXPECT_FALSE(policy.observeReady(true, 136));
    EXPECT_FALSE(policy.observeReady(true, 150));
    EXPECT_TRUE(policy.observeReady(true, 151));
}

TEST(WarmReconnectPolicyTest, FailureLogging)
{
    for (int n : {1, 2, 4, 8, 1024})
        EXPECT_TRUE(WarmReconnectPolicy::shouldLogFailure(n)) << n;
    for (int n : {0, 3, 6, -4})
        EXPECT_FALSE(WarmReconnectPolicy::shouldLogFailure(n)) << n;
}

TEST(WarmConnectionEnvironmentTest, LiveScheduleRunsOnTheMainQueueAndCancels)
{
    auto environment = WarmConnectionEnvironment::live();
    int ran = 0;
    environment.schedule(-1, [&] { ++ran; });
    auto cancel = environment.schedule(0.01, [&] { ran += 10; });
    cancel();
    EXPECT_TRUE(pumpUntil([&] { return ran == 1; }));
    pumpFor(std::chrono::milliseconds(30));
    EXPECT_EQ(ran, 1);
    double unit = environment.randomUnit();
    EXPECT_GE(unit, 0.0);
    EXPECT_LE(unit, 1.0);
}

TEST(DictationNetworkPathTest, ReportsTheCurrentPathOnStart)
{
    DictationNetworkPath path;
    std::vector<bool> reports;
    path.onChange = [&](bool usable) { reports.push_back(usable); };
    path.start();
    ASSERT_TRUE(pumpUntil([&] { return !reports.empty(); }));
    if (!path.hasBackend()) {
        EXPECT_TRUE(reports.front()); // no monitor: usable, never changing
    }
    path.cancel();
}

TEST(WarmNetworkAllowanceTest, SharedFlag)
{
    WarmNetworkAllowance allowance;
    EXPECT_TRUE(allowance.value());
    allowance.set(false);
    EXPECT_FALSE(allowance.value());
}

}
