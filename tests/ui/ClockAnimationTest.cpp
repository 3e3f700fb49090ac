// Animations on the virtual clock: a repeating tween keeps cycling from 0
// until stopped, and an animated value always sets out from where it is
// drawn, so a new target mid-way never makes it jump.
#include "core/time/VirtualClock.h"
#include "ui/animation/AnimatedValue.h"
#include "ui/animation/ClockTween.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>
#include <vector>

using namespace std::chrono_literals;

namespace {

const Portal::Animation linear100{QEasingCurve(QEasingCurve::Linear), 100ms};

}

TEST(ClockAnimationTest, ARepeatingTweenCyclesUntilStopped)
{
    VirtualClock clock;
    ClockTween tween(clock);
    std::vector<double> steps;
    tween.repeat(linear100, [&](double progress) { steps.push_back(progress); });
    ASSERT_EQ(steps, std::vector<double>{0.0});

    clock.advance(250ms);
    EXPECT_TRUE(tween.running());
    double highest = 0;
    int wraps = 0;
    for (size_t index = 1; index < steps.size(); ++index) {
        EXPECT_GE(steps[index], 0.0);
        EXPECT_LT(steps[index], 1.0) << "a cycle never ends on 1: the next one takes over";
        highest = std::max(highest, steps[index]);
        wraps += steps[index] < steps[index - 1] ? 1 : 0;
    }
    EXPECT_GT(highest, 0.8);
    EXPECT_EQ(wraps, 2) << "two cycles ended within 250 ms";

    tween.stop();
    const size_t stopped = steps.size();
    clock.advance(300ms);
    EXPECT_EQ(steps.size(), stopped);

    // Without an animation it stands still at the start.
    steps.clear();
    tween.repeat(std::nullopt, [&](double progress) { steps.push_back(progress); });
    clock.advance(300ms);
    EXPECT_EQ(steps, std::vector<double>{0.0});
    EXPECT_FALSE(tween.running());
}

TEST(ClockAnimationTest, AnAnimatedValueSetsOutFromWhereItIsDrawn)
{
    VirtualClock clock;
    AnimatedValue value(0);
    int changes = 0;
    const auto changed = [&] { ++changes; };

    value.moveTo(1, linear100, clock, changed);
    EXPECT_TRUE(value.moving());
    clock.advance(60ms);
    const double halfway = value.shown();
    EXPECT_GT(halfway, 0.4);
    EXPECT_LT(halfway, 0.6);

    // Turned back mid-way: it leaves from the drawn value, not from 1.
    value.moveTo(0, linear100, clock, changed);
    EXPECT_EQ(value.shown(), halfway);
    EXPECT_EQ(value.target(), 0);
    clock.advance(101ms);
    EXPECT_EQ(value.shown(), 0);
    EXPECT_FALSE(value.moving());
    EXPECT_GT(changes, 4);

    // Without an animation, and to or from a value that is not a number, it jumps.
    value.moveTo(0.7, std::nullopt, clock, changed);
    EXPECT_EQ(value.shown(), 0.7);
    value.moveTo(std::numeric_limits<double>::quiet_NaN(), linear100, clock, changed);
    EXPECT_TRUE(std::isnan(value.shown()));
    value.moveTo(0.3, linear100, clock, changed);
    EXPECT_EQ(value.shown(), 0.3);
    EXPECT_FALSE(value.moving());
}
