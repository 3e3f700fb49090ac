#include "ui/tokens/PortalMetrics.h"
#include "ui/tokens/PortalAnimation.h"

#include <gtest/gtest.h>

namespace {

TEST(PortalMetricsTest, RelatedSizesStayConsistent)
{
    using namespace Portal::Metrics;
    // The knob travels from inset to inset, and the rail column is the panel plus its inset.
    EXPECT_EQ(switchInset + switchKnob + switchTravel + switchInset, switchWidth);
    EXPECT_EQ(switchKnob + 2 * switchInset, switchHeight);
    EXPECT_EQ(railPanel + railInset, railColumn);
    EXPECT_EQ(disabledOpacity, 0.42);
    EXPECT_EQ(Portal::Radius::bigKeyCap, 11);
    EXPECT_EQ(Portal::Gap::wordGridColumn, 8);
    EXPECT_EQ(Portal::Timing::pageRise, 4);
}

TEST(PortalMetricsTest, AnimationsOffWinsThenReducedMotionBecomesACrossfade)
{
    const Portal::Animation hover = Portal::Animation::hover();
    EXPECT_EQ(Portal::animation(hover, false, false), std::nullopt);
    EXPECT_EQ(Portal::animation(hover, false, true), std::nullopt);
    EXPECT_EQ(Portal::animation(hover, true, false), hover);
    const std::optional<Portal::Animation> reduced = Portal::animation(Portal::Animation::dialog(), true, true);
    ASSERT_TRUE(reduced);
    EXPECT_EQ(reduced->duration, Portal::Timing::reduceMotion);
    EXPECT_EQ(reduced->curve.type(), QEasingCurve::InOutQuad);
    // Each animation lasts as long as the timing of its family.
    EXPECT_EQ(Portal::Animation::switchKnob().duration, Portal::Timing::switchTravel);
    EXPECT_EQ(Portal::Animation::dialog().curve, Portal::Animation::switchKnob().curve);
    EXPECT_NEAR(Portal::Animation::dialog().curve.valueForProgress(0.5), 0.87, 0.05);
}

}
