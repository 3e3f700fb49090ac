#include "overlay/layers/Layer.h"
#include "core/time/VirtualClock.h"
#include "overlay/chrome/OverlayChrome.h"
#include "overlay/chrome/OverlayMotion.h"
#include "overlay/layers/FrameDriver.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(LayerTest, AdditiveMorphsAddUpAndEndOnTheModelValue)
{
    Layer layer;
    layer.position = QPointF(100, 0);
    // A morph from 0 to 100, then halfway through a second one from there to 200.
    OverlayMotion::addGeometry(layer, QRectF(-10, -10, 20, 20), QRectF(90, -10, 20, 20), true, 0, 0, 1, 200ms,
                               TimingFunction::linear(), 0ms);
    EXPECT_NEAR(layer.presentedPosition(100ms).x(), 50, 1e-6);
    layer.position = QPointF(200, 0);
    OverlayMotion::addGeometry(layer, QRectF(40, -10, 20, 20), QRectF(190, -10, 20, 20), true, 0, 0, 2, 200ms,
                               TimingFunction::linear(), 100ms);
    // Both run: the first still removes 50 → 0, the second 150 → 0.
    EXPECT_EQ(layer.animationKeys(),
              QStringList({QStringLiteral("overlay-position-1"), QStringLiteral("overlay-position-2")}));
    EXPECT_NEAR(layer.presentedPosition(100ms).x(), 200 - 50 - 150, 1e-6); // no jump: still at 0 + 50
    EXPECT_NEAR(layer.presentedPosition(200ms).x(), 200 - 0 - 75, 1e-6);
    EXPECT_NEAR(layer.presentedPosition(300ms).x(), 200, 1e-6);
    EXPECT_FALSE(layer.isAnimating(300ms));
}

TEST(LayerTest, AReplacedKeyEndsTheOldAnimation)
{
    Layer layer;
    layer.opacity = 1;
    layer.addAnimation(LayerAnimation::basic(LayerProperty::opacity, 0.0, 1.0, 100ms), QStringLiteral("overlay-fade"),
                       0ms);
    layer.addAnimation(LayerAnimation::basic(LayerProperty::opacity, 0.5, 0.5, 100ms), QStringLiteral("overlay-fade"),
                       10ms);
    EXPECT_EQ(layer.animationKeys().size(), 1);
    EXPECT_DOUBLE_EQ(layer.presentedNumber(LayerProperty::opacity, 50ms), 0.5);
    EXPECT_DOUBLE_EQ(layer.presentedNumber(LayerProperty::opacity, 200ms), 1.0); // removed at its end
}

TEST(LayerTest, KeyFramesAndCurvesSampleAtChosenTimes)
{
    Layer layer;
    // The "kind in" crossfade: hidden for the first quarter, in by 65 %.
    layer.addAnimation(LayerAnimation::keyframes(
                           LayerProperty::opacity, {0.0, 0.0, 1.0, 1.0}, {0, 0.25, 0.65, 1},
                           {TimingFunction::linear(), TimingFunction::linear(), TimingFunction::linear()}, 220ms),
                       QStringLiteral("overlay-crossfade"), 0ms);
    EXPECT_DOUBLE_EQ(layer.presentedNumber(LayerProperty::opacity, 55ms), 0.0);
    EXPECT_NEAR(layer.presentedNumber(LayerProperty::opacity, 99ms), 0.5, 1e-6);
    EXPECT_DOUBLE_EQ(layer.presentedNumber(LayerProperty::opacity, 200ms), 1.0);

    const TimingFunction morph(0.2, 0.9, 0.25, 1.0);
    EXPECT_NEAR(morph.value(0), 0, 1e-9);
    EXPECT_NEAR(morph.value(1), 1, 1e-9);
    EXPECT_GT(morph.value(0.25), 0.7); // a fast start that settles gently
    EXPECT_NEAR(TimingFunction::easeInEaseOut().value(0.5), 0.5, 1e-6);
}

TEST(LayerTest, FrameDriverRunsOnlyWhileSomethingAnimates)
{
    VirtualClock clock;
    Layer layer;
    int frames = 0;
    FrameDriver driver(clock, [&](Clock::Duration now) {
        ++frames;
        return layer.isAnimating(now);
    });
    layer.addAnimation(LayerAnimation::basic(LayerProperty::opacity, 0.0, 1.0, 100ms), QStringLiteral("a"), 0ms);
    driver.kick();
    clock.advance(1s);
    EXPECT_FALSE(driver.isRunning());
    EXPECT_GE(frames, 6);
    EXPECT_LE(frames, 8);
}

TEST(OverlayChromeTest, MorphAnimatesFromTheOnScreenLookAndAppearGrowsIn)
{
    OverlayChrome chrome;
    OverlayChromeStyle bar{
        OverlayChromeStyle::Kind::bar, 4, std::nullopt, {0, 0, 0, 1}, {1, 1, 1, 0.32}, 1, std::nullopt};
    OverlayChromeStyle card{
        OverlayChromeStyle::Kind::resultCard, 4, 14.0, OverlayChromeStyle::cardFill(), {1, 1, 1, 0.2}, 1, std::nullopt};
    const QRectF small(0, 0, 236, 40);
    chrome.set(bar, small);
    EXPECT_FALSE(chrome.shape().hidden);
    EXPECT_EQ(chrome.modelRect(), small);
    const QRectF big(0, -200, 460, 240);
    chrome.morph(small, big, card, 220ms, TimingFunction::linear(), 0ms);
    EXPECT_EQ(chrome.modelRect(), big);
    const LayerAnimation* radius = chrome.shape().animation(QStringLiteral("overlay-cornerRadius-1"));
    ASSERT_NE(radius, nullptr);
    EXPECT_DOUBLE_EQ(std::get<double>(radius->values.front()), 6); // 20 − 14
    EXPECT_NE(chrome.shape().animation(QStringLiteral("overlay-backgroundColor")), nullptr);
    EXPECT_NEAR(chrome.shape().presentedRect(0ms).width(), 236, 1e-6);
    EXPECT_NEAR(chrome.shape().presentedRect(220ms).width(), 460, 1e-6);

    OverlayChrome fresh;
    fresh.appear(QRectF(0, 0, 200, 100), bar, 180ms, TimingFunction::linear(), 0ms);
    EXPECT_NEAR(fresh.shape().presentedBounds(0ms).width(), 184, 1e-6);
    EXPECT_NEAR(fresh.shape().presentedBounds(0ms).height(), 92, 1e-6);
    EXPECT_NEAR(fresh.shape().presentedNumber(LayerProperty::cornerRadius, 0ms), 46, 1e-6);
    EXPECT_NEAR(fresh.shape().presentedNumber(LayerProperty::cornerRadius, 180ms), 50, 1e-6);
}
