// The rail's selection highlight slides from the old page's row to the new
// one on the clock, lands exactly on it, and jumps when animations are off
// or motion is reduced.
#include "hub/rail/PortalControllerStatus.h"
#include "hub/rail/PortalRail.h"
#include "hub/rail/PortalRailItem.h"

#include "ui/environment/PortalEnvironment.h"

#include "HubFixture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {

struct Rail {
    HubFixture fixture;
    HubContext context = fixture.context();
    PortalControllerStatus status{nullptr};
    QWidget host;
    PortalRail* rail;

    explicit Rail(bool animates = true, bool reduceMotion = false)
    {
        PortalEnvironment environment;
        environment.animates = animates;
        environment.reduceMotion = reduceMotion;
        PortalEnvironment::set(&host, environment);
        rail = new PortalRail(context, status, &host);
        rail->resize(200, 700);
        host.show();
    }
    QRectF row(HubPage page) const
    {
        for (PortalRailItem* item : rail->items())
            if (item->page() == page)
                return QRectF(item->mapTo(rail, QPoint(0, 0)), item->size());
        return {};
    }
};

}

TEST(RailHighlightTest, SlidesOnTheClockAndLandsOnTheNewRow)
{
    Rail test;
    const QRectF home = test.row(HubPage::home);
    const QRectF dictionary = test.row(HubPage::dictionary);
    ASSERT_LT(home.top(), dictionary.top());
    EXPECT_EQ(test.rail->highlightRect(), home);

    test.rail->setPage(HubPage::dictionary);
    EXPECT_EQ(test.rail->highlightRect(), home) << "it starts where it was";
    test.fixture.clock.advance(100ms);
    const double middle = test.rail->highlightRect().top();
    EXPECT_GT(middle, home.top());
    EXPECT_LT(middle, dictionary.top());

    // Turning back mid-way starts from where the highlight is.
    test.rail->setPage(HubPage::home);
    EXPECT_DOUBLE_EQ(test.rail->highlightRect().top(), middle);
    test.fixture.clock.advance(1s);
    EXPECT_EQ(test.rail->highlightRect(), home);
}

TEST(RailHighlightTest, JumpsWithoutAnimationOrWithReducedMotion)
{
    for (const auto& [animates, reduce] : {std::pair{false, false}, std::pair{true, true}}) {
        Rail test(animates, reduce);
        test.rail->setPage(HubPage::history);
        EXPECT_EQ(test.rail->highlightRect(), test.row(HubPage::history)) << animates << reduce;
    }
}
