// The home page's recent rows: a click on a collapsed text expands it (and
// makes it selectable); a click on an expanded text does nothing more.
#include "hub/pages/history/HistoryPortalRow.h"
#include "hub/pages/home/HomePortalPage.h"

#include "ui/controls/HighlightedText.h"
#include "ui/controls/PortalLink.h"

#include "HubFixture.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

HistoryPortalRow* newest(const HomePortalPage& page)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const auto* recent = page.findChild<QWidget*>(u"home-recent"_s);
    if (!recent)
        return nullptr;
    for (HistoryPortalRow* row : recent->findChildren<HistoryPortalRow*>())
        if (row->item().id == u"item-0"_s)
            return row;
    return nullptr;
}

}

TEST(HomeRecentTest, AClickOnACollapsedTextExpandsIt)
{
    HubFixture fixture(3);
    HomePortalPage page(fixture.context(), DictationReadiness::ready);
    page.resize(1000, 900);
    page.show();
    HistoryPortalRow* row = newest(page);
    ASSERT_TRUE(row);
    EXPECT_FALSE(row->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);

    QTest::mouseClick(row->textView(), Qt::LeftButton, {}, QPoint(4, 4));
    row = newest(page);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->expandLink()->text(), u"Show less"_s);
    EXPECT_TRUE(row->textView()->textInteractionFlags() & Qt::TextSelectableByMouse);

    QTest::mouseClick(row->textView(), Qt::LeftButton, {}, QPoint(4, 4));
    EXPECT_EQ(newest(page), row) << "an expanded text only selects";
}
