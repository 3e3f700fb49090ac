// How phase instants become durations: event times in seconds, rounding, and
// the interval rule that reports a sleep instead of a number.
#include "core/time/PhaseTiming.h"

#include <gtest/gtest.h>
#include <limits>

using PhaseTiming::Interval;

TEST(PhaseTimingTest, EventSecondsBecomeNanosOnlyWhenPlausible)
{
    const struct {
        std::optional<double> seconds;
        std::optional<std::uint64_t> nanos;
    } cases[] = {
        {std::nullopt, std::nullopt},
        {std::numeric_limits<double>::quiet_NaN(), std::nullopt},
        {std::numeric_limits<double>::infinity(), std::nullopt},
        {-1.0, std::nullopt},
        {1e9, std::nullopt}, // raw ticks read as seconds
        {0.0, 0u},
        {1.5, 1'500'000'000u},
        {999'999'999.0, 999'999'999'000'000'000u},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhaseTiming::nanos(c.seconds), c.nanos) << (c.seconds ? *c.seconds : -99);
}

TEST(PhaseTimingTest, MillisecondsRoundHalfUp)
{
    EXPECT_EQ(PhaseTiming::roundedMilliseconds(0), 0);
    EXPECT_EQ(PhaseTiming::roundedMilliseconds(1'499'999), 1);
    EXPECT_EQ(PhaseTiming::roundedMilliseconds(1'500'000), 2);
    EXPECT_EQ(PhaseTiming::roundedMilliseconds(std::numeric_limits<std::uint64_t>::max()), 18'446'744'073'710);
}

TEST(PhaseTimingTest, IntervalReportsMissingReversedAndSleptNeverANumber)
{
    const PhaseInstant start{1'000'000'000, 5'000'000'000, 3};
    const struct {
        const char* name;
        std::optional<PhaseInstant> from, to;
        Interval expected;
    } cases[] = {
        {"awake", start, PhaseInstant{1'020'400'000, 5'020'400'000, 3}, Interval::of(20)},
        {"missing end", start, std::nullopt, Interval::missing()},
        {"missing start", std::nullopt, start, Interval::missing()},
        {"uptime reversed", start, PhaseInstant{999'000'000, 5'100'000'000, 3}, Interval::reversed()},
        {"continuous reversed", start, PhaseInstant{1'100'000'000, 4'900'000'000, 3}, Interval::reversed()},
        {"gap of exactly 250 ms is awake", start, PhaseInstant{1'100'000'000, 5'350'000'000, 3}, Interval::of(100)},
        {"gap beyond 250 ms is a sleep", start, PhaseInstant{1'100'000'000, 5'350'000'001, 3}, Interval::slept()},
        {"other epoch", start, PhaseInstant{1'100'000'000, 5'100'000'000, 4}, Interval::slept()},
        {"other epoch, even reversed", start, PhaseInstant{0, 0, 5}, Interval::slept()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PhaseTiming::interval(c.from, c.to), c.expected) << c.name;
}

TEST(PhaseTimingTest, BackdatingMovesContinuousTimeBackByTheSameAmount)
{
    const PhaseInstant now{10'000'000'000, 12'000'000'000, 2};
    EXPECT_EQ(PhaseTiming::backdated(now, 7'000'000'000), (PhaseInstant{7'000'000'000, 9'000'000'000, 2}));
    // An event "later" than now keeps now's continuous time.
    EXPECT_EQ(PhaseTiming::backdated(now, 11'000'000'000), (PhaseInstant{11'000'000'000, 12'000'000'000, 2}));
    // Continuous time never goes below zero.
    EXPECT_EQ(PhaseTiming::backdated(PhaseInstant{5, 3, 0}, 0), (PhaseInstant{0, 0, 0}));
}
