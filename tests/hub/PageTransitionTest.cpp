// Changing pages: the new page rises a few points into place while it fades
// in, on the clock; with animations off it is simply there.
#include "hub/window/PortalView.h"

#include "HubFixture.h"

#include <QGraphicsOpacityEffect>
#include <QScrollArea>
#include <gtest/gtest.h>

using namespace std::chrono_literals;

TEST(PageTransitionTest, TheNewPageRisesAndFadesIn)
{
    HubFixture fixture(3);
    PortalView view(fixture.context(), nullptr, true, 0.0);
    view.resize(1040, 720);
    const auto column = [&] { return view.pageArea()->widget(); };
    EXPECT_FALSE(column()->graphicsEffect()) << "the first page is simply there";

    fixture.ui.showPage(HubPage::history);
    auto* fade = qobject_cast<QGraphicsOpacityEffect*>(column()->graphicsEffect());
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->opacity(), 0);
    EXPECT_EQ(column()->y(), 4);

    fixture.clock.advance(100ms);
    EXPECT_GT(fade->opacity(), 0);
    EXPECT_LT(fade->opacity(), 1);
    fixture.clock.advance(200ms);
    EXPECT_FALSE(column()->graphicsEffect());
    EXPECT_EQ(column()->y(), 0);
}

TEST(PageTransitionTest, WithoutAnimationThePageIsThereAtOnce)
{
    HubFixture fixture(3);
    PortalView view(fixture.context(), nullptr, false, 0.0);
    view.resize(1040, 720);
    fixture.ui.showPage(HubPage::history);
    EXPECT_FALSE(view.pageArea()->widget()->graphicsEffect());
    EXPECT_EQ(view.pageArea()->widget()->y(), 0);
}

TEST(PageTransitionTest, TheScrimAndDialogFadeInTogether)
{
    HubFixture fixture(3);
    PortalView view(fixture.context(), nullptr, true, 0.0);
    view.resize(1040, 720);
    view.show();
    fixture.ui.openSettings(SettingsSection::general);
    auto* fade = view.findChild<QGraphicsOpacityEffect*>();
    ASSERT_TRUE(fade);
    EXPECT_EQ(fade->opacity(), 0);
    fixture.clock.advance(90ms);
    EXPECT_GT(fade->opacity(), 0);
    fixture.clock.advance(200ms);
    EXPECT_FALSE(view.findChild<QGraphicsOpacityEffect*>()) << "the effect is gone once the fade ends";
}
