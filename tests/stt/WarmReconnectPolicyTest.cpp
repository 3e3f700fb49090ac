#include "support/EventLoopPump.h"

#include "net/DictationNetworkPath.h"
#include "stt/WarmConnectionEnvironment.h"
#include "stt/WarmNetworkAllowance.h"
#include "stt/WarmReconnectPolicy.h"

#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;
using Duration = WarmReconnectPolicy::Duration;

Duration seconds(double value)
{
    return std::chrono::round<Duration>(std::chrono::duration<double>(value));
}

TEST(WarmReconnectPolicyTest, BackoffDelaysWithJitter)
{
    const double expected[] = {1, 2, 4, 8, 16, 32, 64, 128, 256, 300, 300};
    for (int failure = 1; failure <= 11; ++failure) {
        double base = expected[failure - 1];
        EXPECT_EQ(WarmReconnectPolicy::delay(failure), seconds(base));
        EXPECT_EQ(WarmReconnectPolicy::delay(failure, 0), seconds(base * 0.8));
        EXPECT_EQ(WarmReconnectPolicy::delay(failure, 1), seconds(base * 1.2));
        EXPECT_EQ(WarmReconnectPolicy::delay(failure, -3), seconds(base * 0.8));
        EXPECT_EQ(WarmReconnectPolicy::delay(failure, 7), seconds(base * 1.2));
    }
    EXPECT_EQ(WarmReconnectPolicy::delay(INT_MAX), 300s);
    EXPECT_EQ(WarmReconnectPolicy::delay(0), 1s);
}

TEST(WarmReconnectPolicyTest, AttemptsWaitForTheDelayUnlessBypassed)
{
    WarmReconnectPolicy policy;
    policy.failures = 2;
    EXPECT_EQ(policy.failed(100s, 0.5), 4s);
    EXPECT_FALSE(policy.canAttempt(103s, false));
    EXPECT_TRUE(policy.canAttempt(104s, false));
    EXPECT_TRUE(policy.canAttempt(50s, true));
    policy.pathChanged(false, 105s);
    EXPECT_FALSE(policy.canAttempt(200s, true));
}

TEST(WarmReconnectPolicyTest, PathOutagesAndFlaps)
{
    WarmReconnectPolicy outage;
    outage.failures = 5;
    EXPECT_TRUE(outage.pathChanged(false, 10s));
    EXPECT_TRUE(outage.pathChanged(true, 45s));
    EXPECT_EQ(outage.failures, 0);
    EXPECT_EQ(outage.nextAttempt, 46s);

    WarmReconnectPolicy flapping;
    flapping.attempted(18s);
    flapping.pathChanged(false, 10s);
    flapping.pathChanged(true, 20s);
    EXPECT_EQ(flapping.flapAttempts, 1);
    EXPECT_EQ(flapping.nextAttempt, 21s);
    flapping.pathChanged(false, 21s);
    flapping.pathChanged(true, 22s);
    EXPECT_EQ(flapping.nextAttempt, 23s); // max(22 + 1, 18 + 2)

    EXPECT_FALSE(flapping.pathChanged(true, 30s));
    flapping.pathChanged(false, 31s);
    flapping.transcriptCompleted(32s);
    EXPECT_TRUE(flapping.canUsePath());
    EXPECT_FALSE(flapping.pathChanged(false, 33s)); // same state: only the override goes
    EXPECT_FALSE(flapping.canUsePath());
}

TEST(WarmReconnectPolicyTest, FifteenSecondsOfReadinessClearTheBackoff)
{
    WarmReconnectPolicy policy;
    policy.failed(90s, 0.5);
    EXPECT_FALSE(policy.observeReady(true, 100s));
    EXPECT_FALSE(policy.observeReady(true, 114900ms));
    EXPECT_TRUE(policy.observeReady(true, 115s));
    EXPECT_EQ(policy.failures, 0);
    EXPECT_FALSE(policy.observeReady(true, 116s)); // nothing left to clear

    policy.failed(120s, 0.5);
    policy.observeReady(true, 121s);
    policy.observeReady(false, 130s);
    EXPECT_FALSE(policy.observeReady(true, 136s));
    EXPECT_FALSE(policy.observeReady(true, 150s));
    EXPECT_TRUE(policy.observeReady(true, 151s));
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
    bool later = false;
    environment.schedule(-1s, [&] { ++ran; });
    auto cancel = environment.schedule(10ms, [&] { ran += 10; });
    cancel();
    // Timers fire in the order they fall due: the cancelled one would come before this.
    environment.schedule(20ms, [&] { later = true; });
    EXPECT_TRUE(pumpUntil([&] { return later; }));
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
