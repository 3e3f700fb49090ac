// A route can open the dictionary on one filter (the home page's learned
// words). The request lasts while the user stays on the page, also when it is
// asked again there, and is forgotten once they leave.
#include "hub/pages/dictionary/DictionaryPortalPage.h"
#include "hub/window/PortalView.h"

#include "HubFixture.h"

#include <QScrollArea>
#include <gtest/gtest.h>

namespace {

DictionaryPortalPage* dictionaryPage(const PortalView& view)
{
    return view.pageArea()->findChild<DictionaryPortalPage*>();
}

}

TEST(DictionaryFilterRouteTest, TheRequestedFilterOpensThePageAndIsForgottenOnLeaving)
{
    HubFixture fixture(3);
    PortalView view(fixture.context(), nullptr, false, 0.0);
    view.resize(1040, 720);

    fixture.ui.showDictionary(DictionaryFilter::learned);
    auto* page = dictionaryPage(view);
    ASSERT_TRUE(page);
    EXPECT_EQ(page->grid().filter(), DictionaryFilter::learned);

    // Asked again on the page: the filter changes and the search is cleared.
    page->grid().setQuery(QStringLiteral("zeb"));
    fixture.ui.showDictionary(DictionaryFilter::manual);
    EXPECT_EQ(dictionaryPage(view), page) << "staying on the page keeps it";
    EXPECT_EQ(page->grid().filter(), DictionaryFilter::manual);
    EXPECT_TRUE(page->grid().query().isEmpty());

    fixture.ui.showPage(HubPage::history);
    EXPECT_EQ(fixture.ui.dictionaryFilter(), std::nullopt);
    fixture.ui.showPage(HubPage::dictionary);
    ASSERT_TRUE(dictionaryPage(view));
    EXPECT_EQ(dictionaryPage(view)->grid().filter(), DictionaryFilter::all);
}

TEST(DictionaryFilterRouteTest, MovingBetweenOtherPagesKeepsTheRequest)
{
    HubFixture fixture(3);
    PortalView view(fixture.context(), nullptr, false, 0.0);
    fixture.ui.setDictionaryFilter(DictionaryFilter::learned);
    fixture.ui.showPage(HubPage::history);
    fixture.ui.showPage(HubPage::home);
    EXPECT_EQ(fixture.ui.dictionaryFilter(), DictionaryFilter::learned);
    fixture.ui.showPage(HubPage::dictionary);
    EXPECT_EQ(dictionaryPage(view)->grid().filter(), DictionaryFilter::learned);
}
