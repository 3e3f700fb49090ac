// A host's seed shows a scrolled page moved so that a named part sits just
// below the top, never past the content's end; the seed itself asks nothing
// unless set.
#include "ui/environment/PortalPageSeed.h"
#include "ui/environment/PortalScrollAnchor.h"
#include "ui/environment/PortalSeededScroll.h"

#include "support/EventLoopPump.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <gtest/gtest.h>

#include <limits>

using namespace Qt::StringLiterals;

namespace {

TEST(PortalSeededScrollTest, TheAnchorEndsBelowTheTopNeverPastTheEnd)
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        std::optional<double> anchor;
        double content;
        double expected;
    } cases[] = {
        {500, 2000, 484}, {1800, 2000, 1332}, {10, 2000, 0}, {std::nullopt, 2000, 0},
        {inf, 2000, 0},   {nan, 2000, 0},     {500, 600, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.anchor ? *c.anchor : -1);
        EXPECT_EQ(PortalSeededScroll::shift(c.anchor, 16, c.content, 668), c.expected);
    }
    EXPECT_EQ(PortalSeededScroll::endShift(2000, 668), 1332);
    EXPECT_EQ(PortalSeededScroll::endShift(600, 668), 0);
    EXPECT_EQ(PortalSeededScroll::endShift(nan, 668), 0);
}

TEST(PortalSeededScrollTest, TheDefaultSeedAsksNothingAndFiltersReadOnlyTheirExactText)
{
    const PortalPageSeed seed;
    EXPECT_FALSE(seed.revealActions || seed.homeShowsActivityList);
    EXPECT_FALSE(seed.historyFilter || seed.historyExpandedItemID || seed.searchQuery || seed.dictionarySheet
                 || seed.pageScrollAnchor || seed.settingsScrollAnchor || seed.toast);
    EXPECT_EQ(seed, PortalPageSeed());
    PortalPageSeed managing;
    managing.dictionarySheet = PortalPageSeed::ManageWords{};
    EXPECT_NE(managing, seed);

    EXPECT_EQ(fromRaw<PortalPageSeed::HistoryFilter>(u"dictations"), PortalPageSeed::HistoryFilter::dictations);
    EXPECT_EQ(fromRaw<PortalPageSeed::HistoryFilter>(u"Dictations"), std::nullopt);
    EXPECT_EQ(fromRaw<PortalPageSeed::HistoryFilter>(u""), std::nullopt);
}

// Twenty blocks of 100 points in a 200-point area.
struct ScrolledBlocks {
    QScrollArea area;
    QWidget* content = new QWidget;
    QVBoxLayout* column = new QVBoxLayout(content);

    ScrolledBlocks()
    {
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        for (int index = 0; index < 20; ++index)
            column->addWidget(block());
        area.setWidgetResizable(true);
        area.setFrameShape(QFrame::NoFrame);
        area.setWidget(content);
        area.resize(300, 200);
        area.show();
    }

    static QWidget* block()
    {
        auto* widget = new QWidget;
        widget->setFixedHeight(100);
        return widget;
    }

    int offset() const { return area.verticalScrollBar()->value(); }
};

TEST(PortalSeededScrollTest, TheAreaMovesWhenItsAnchorAppearsAndTheFirstOfTwoWins)
{
    ScrolledBlocks page;
    PortalSeededScroll::apply(&page.area, u"late"_s, 16);
    pumpUntil([&] { return page.content->height() == 2000; });
    EXPECT_EQ(page.offset(), 0) << "no part carries the anchor yet";

    QWidget* late = ScrolledBlocks::block();
    PortalScrollAnchor::attach(late, u"late"_s);
    page.column->insertWidget(12, late);
    EXPECT_TRUE(pumpUntil([&] { return page.offset() == 1200 - 16; })) << page.offset();

    // Made later, so it comes after the first in the view tree, though it sits higher.
    QWidget* second = ScrolledBlocks::block();
    PortalScrollAnchor::attach(second, u"late"_s);
    page.column->insertWidget(3, second);
    EXPECT_TRUE(pumpUntil([&] { return page.offset() == 1300 - 16; })) << page.offset();

    // A hidden part names nothing.
    late->hide();
    EXPECT_TRUE(pumpUntil([&] { return page.content->height() == 2100 && page.offset() == 300 - 16; }))
        << page.offset();

    PortalSeededScroll::apply(&page.area, PortalSeededScroll::end);
    EXPECT_EQ(page.offset(), page.content->height() - page.area.viewport()->height());

    // Without a seed the page is left where the user puts it.
    PortalSeededScroll::apply(&page.area, std::nullopt);
    page.area.verticalScrollBar()->setValue(40);
    page.column->addWidget(ScrolledBlocks::block());
    EXPECT_TRUE(pumpUntil([&] { return page.content->height() == 2200; }));
    EXPECT_EQ(page.offset(), 40);
}

}
