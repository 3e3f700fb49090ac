// The home page with a usage tally: the insights panel leads the main column
// and holds the learning card, which it replaces (never leaks nor keeps a
// deleted one) as the learned terms or the setting change.
#include "hub/window/PortalView.h"
#include "ui/type/FontLoader.h"
#include "usage/UsageTally.h"

#include "HubFixture.h"

#include <QPointer>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(HomeInsightsTest, ThePanelHoldsTheLearningCardAcrossRebuilds)
{
    FontLoader::registerBundledFonts();
    HubFixture fixture(3);
    const auto tally = UsageTally::memory();
    HubContext context = fixture.context();
    context.usageTally = tally.get();
    context.preview.learningAvailable = true;
    PortalView view(context, nullptr, false, 0.0);
    view.resize(1040, 720);
    fixture.ui.showPage(HubPage::home);

    auto* panel = view.findChild<QWidget*>(u"home-insights"_s);
    ASSERT_NE(panel, nullptr);
    QPointer<QWidget> first = view.findChild<QWidget*>(u"home-learning"_s);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(panel->isAncestorOf(first));

    // Each change of the setting rebuilds the card inside the panel.
    fixture.settings.setLearnFromCorrections(!fixture.settings.learnFromCorrections());
    fixture.settings.setLearnFromCorrections(!fixture.settings.learnFromCorrections());
    EXPECT_TRUE(first.isNull()) << "the panel deletes the card it held";
    const auto cards = view.findChildren<QWidget*>(u"home-learning"_s);
    ASSERT_EQ(cards.size(), 1);
    EXPECT_TRUE(panel->isAncestorOf(cards.first()));
}

TEST(HomeInsightsTest, WithoutATallyThereIsNoPanel)
{
    FontLoader::registerBundledFonts();
    HubFixture fixture(1);
    HubContext context = fixture.context();
    context.preview.learningAvailable = true;
    PortalView view(context, nullptr, false, 0.0);
    fixture.ui.showPage(HubPage::home);
    EXPECT_EQ(view.findChild<QWidget*>(u"home-insights"_s), nullptr);
    EXPECT_NE(view.findChild<QWidget*>(u"home-learning"_s), nullptr);
}
