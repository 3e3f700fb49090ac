// The history page over a store of 500 dictations: counts, filters, the
// debounced search, empty states, rows built as they scroll into view, and
// delete with undo.
#include "hub/pages/history/HistoryPortalPage.h"
#include "hub/pages/history/HistoryPortalRow.h"
#include "hub/window/PortalView.h"

#include "support/EventLoopPump.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalToastMessage.h"
#include "ui/environment/PortalEnvironment.h"

#include "HubFixture.h"

#include <QLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

struct Page {
    HubFixture fixture{500};
    QWidget host;
    std::optional<PortalToastMessage> toast;
    HistoryPortalPage* page = nullptr;

    explicit Page(bool animates = true)
    {
        PortalEnvironment environment;
        environment.animates = animates;
        environment.showToast = [this](const PortalToastMessage& message) { toast = message; };
        PortalEnvironment::set(&host, environment);
        page = new HistoryPortalPage(fixture.context(), std::nullopt, &host);
        host.resize(1000, 800);
        page->resize(1000, 800);
    }
};

}

TEST(HistoryPortalPageTest, CountsFiltersAndTheDebouncedSearch)
{
    Page view;
    HistoryPortalPage& page = *view.page;
    EXPECT_EQ(page.shownCount(), 500);
    EXPECT_LT(page.rows().size(), 500) << "day blocks are built as they scroll into view";
    EXPECT_GT(page.rows().size(), 0);

    page.setFilter(HistoryPageModel::Filter::translations);
    EXPECT_EQ(page.shownCount(), 167);
    page.setFilter(HistoryPageModel::Filter::all);

    page.setQuery(u"number 42 "_s);
    EXPECT_EQ(page.shownCount(), 500) << "waits for a pause in typing";
    view.fixture.clock.advance(100ms);
    page.setQuery(u"number 421"_s);
    view.fixture.clock.advance(159ms);
    EXPECT_EQ(page.shownCount(), 500);
    view.fixture.clock.advance(1ms);
    EXPECT_EQ(page.shownCount(), 1);
    EXPECT_EQ(page.appliedQuery(), u"number 421"_s);

    page.setQuery(u"  "_s);
    EXPECT_EQ(page.shownCount(), 500) << "a blank search applies at once";

    page.setQuery(u"nothing like this"_s);
    view.fixture.clock.advance(160ms);
    EXPECT_EQ(page.shownCount(), 0);
    EXPECT_TRUE(page.showsEmptyState());
}

TEST(HistoryPortalPageTest, WithoutAnimationEveryKeystrokeFilters)
{
    Page view(false);
    view.page->setQuery(u"number 7"_s);
    EXPECT_EQ(view.page->shownCount(), 11); // 7, 70 to 79
}

TEST(HistoryPortalPageTest, DeleteOffersUndoThatPutsTheItemBack)
{
    Page view;
    History& history = *view.fixture.history;
    const qsizetype index = history.items().indexOf(history.items().at(200));
    const QString id = history.items().at(index).id;
    view.page->remove(id);
    EXPECT_EQ(history.items().size(), 499);
    EXPECT_EQ(view.page->shownCount(), 499);
    ASSERT_TRUE(view.toast);
    EXPECT_EQ(view.toast->text, u"Deleted from history"_s);
    EXPECT_EQ(view.toast->duration(), 5000ms);
    view.toast->action();
    ASSERT_EQ(history.items().size(), 500);
    EXPECT_EQ(history.items().at(index).id, id);
}

TEST(HistoryPortalPageTest, AnEmptyStoreShowsItsEmptyState)
{
    HubFixture fixture;
    HistoryPortalPage page(fixture.context());
    EXPECT_TRUE(page.showsEmptyState());
    EXPECT_EQ(page.shownCount(), 0);
    EXPECT_TRUE(page.rows().isEmpty());
}

TEST(HistoryPortalPageTest, ScrollingBuildsTheRestOfTheDays)
{
    HubFixture fixture(500);
    PortalView view(fixture.context(), nullptr, false);
    view.resize(1040, 720);
    fixture.ui.showPage(HubPage::history);
    auto* page = qobject_cast<HistoryPortalPage*>(view.currentPage());
    ASSERT_TRUE(page);
    view.show();
    ASSERT_TRUE(pumpUntil([&] { return page->rows().size() > 0; }));
    const qsizetype first = page->rows().size();
    page->buildUntil(1'000'000);
    EXPECT_EQ(page->rows().size(), 500);
    EXPECT_GT(500, first);
}

TEST(HistoryPortalPageTest, ANarrowPageStacksTheCountAndTheSaveSwitch)
{
    Page test;
    const auto place = [&](const char* name) {
        // The pills are found by type: their name is the accessibility identifier.
        QWidget* widget = qstrcmp(name, "history-filters") == 0
            ? test.page->findChild<PillSegmented*>()
            : test.page->findChild<QWidget*>(QString::fromLatin1(name));
        EXPECT_TRUE(widget) << name;
        return widget ? QRect(widget->mapTo(test.page, QPoint(0, 0)), widget->size()) : QRect();
    };
    test.host.show();
    const auto layOut = [&](int width) {
        test.page->resize(width, 800);
        for (int pass = 0; pass < 3; ++pass)
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    };
    layOut(1000);
    QRect pills = place("history-filters");
    QRect count = place("history-count");
    EXPECT_GT(count.left(), pills.right()) << "wide: the count beside the pills";
    QRect stack = place("history-save-stack");
    const QRect privacy = place("history-privacy");
    EXPECT_GE(stack.left(), privacy.left() + 14 + 30 + 12 + 220) << "wide: the switch beside the text";

    layOut(330);
    pills = place("history-filters");
    count = place("history-count");
    EXPECT_EQ(count.top(), pills.bottom() + 1 + 6) << "narrow: the count 6 under the pills";
    EXPECT_EQ(count.left(), pills.left());
    stack = place("history-save-stack");
    EXPECT_EQ(stack.left() - place("history-privacy").left(), 14 + 42) << "narrow: under the text, lined up with it";

    layOut(1000);
    EXPECT_GT(place("history-count").left(), place("history-filters").right()) << "and back";
}
