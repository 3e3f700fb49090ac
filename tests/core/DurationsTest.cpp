#include "core/time/Durations.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(DurationsTest, OutsideSecondsAreCheckedAgainstTheirLongest)
{
    const std::pair<double, std::optional<Clock::Duration>> cases[] = {
        {0, 0ns},
        {1.5, 1500ms},
        {3600, 1h},
        {3600.001, std::nullopt},
        {-1, std::nullopt},
        {3e6, std::nullopt},
        {1e10, std::nullopt},
        {1e300, std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
    };
    for (const auto& [seconds, expected] : cases)
        EXPECT_EQ(Durations::fromSeconds(seconds, 1h), expected) << seconds;
}

TEST(DurationsTest, ConversionsAndArithmeticSaturateInsteadOfWrapping)
{
    using std::chrono::milliseconds;
    EXPECT_EQ(Durations::ofSeconds(9.2e18), Clock::Duration::max());
    EXPECT_EQ(Durations::ofSeconds(-1e300), Clock::Duration::min());
    EXPECT_EQ(Durations::ofSeconds(2.5), 2500ms);
    EXPECT_EQ(Durations::saturatingCast<milliseconds>(std::chrono::duration<double>(1e300)), milliseconds::max());
    EXPECT_EQ(Durations::plus(Clock::Duration::max(), 1s), Clock::Duration::max());
    EXPECT_EQ(Durations::plus(Clock::Duration::min(), -1s), Clock::Duration::min());
    EXPECT_EQ(Durations::plus(1s, 2s), 3s);
    EXPECT_EQ(Durations::times(Clock::Duration::max() / 2, 3), Clock::Duration::max());
    EXPECT_EQ(Durations::times(2s, 1.5), 3s);

    const milliseconds longestTimer(std::numeric_limits<int>::max());
    EXPECT_EQ(Durations::timerInterval(milliseconds(1LL << 32)), longestTimer);
    EXPECT_EQ(Durations::timerInterval(std::chrono::hours(24 * 365 * 1000)), longestTimer);
    EXPECT_EQ(Durations::timerInterval(-5s), 0ms);
    EXPECT_EQ(Durations::timerInterval(1500us), 1ms);
}
