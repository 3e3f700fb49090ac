#include "PortalTestPage.h"

#include "support/EventLoopPump.h"
#include "support/Snapshot.h"

#include "ui/insights/HeatmapPagerButton.h"
#include "ui/insights/InsightsActivityCard.h"
#include "ui/insights/InsightsActivityFooter.h"
#include "ui/insights/InsightsActivityList.h"
#include "ui/insights/InsightsHeatmap.h"
#include "ui/insights/InsightsInfoButton.h"
#include "ui/insights/InsightsPanel.h"
#include "ui/insights/InsightsPeriodPill.h"
#include "ui/insights/InsightsStatCard.h"
#include "ui/insights/InsightsStatGrid.h"
#include "ui/insights/InsightsValueView.h"
#include "ui/tokens/PortalMetrics.h"

#include "usage/InsightsCopy.h"
#include "usage/UsageDayKeys.h"
#include "usage/UsageTally.h"

#include "ui/controls/PortalLink.h"
#include "ui/controls/PortalText.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include "product/Settings.h"

#include "core/store/InMemoryDefaults.h"
#include "core/time/VirtualClock.h"

#include <QMenu>
#include <QScreen>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

const QDateTime noon(QDate(2026, 10, 15), QTime(12, 0), QTimeZone::utc());
const UsageCalendar utc{QTimeZone::utc(), 1, 1};

// Half a year of use: the history copied once up to 30 June, a week with
// statistics off in August, counting since; some days idle, today timed.
UsageTallyFile halfAYear()
{
    UsageTallyFile file;
    file.coverage = {{u"2026-05-04"_s, u"2026-06-30"_s, UsageCoverage::Source::history},
                     {u"2026-06-30"_s, u"2026-08-09"_s, UsageCoverage::Source::tally},
                     {u"2026-08-17"_s, std::nullopt, UsageCoverage::Source::tally}};
    int n = 0;
    for (QDate day(2026, 5, 4); day <= noon.date(); day = day.addDays(1), ++n) {
        if (n % 5 == 3)
            continue;
        const qint64 words = (n * 97) % 1100;
        file.days.insert(UsageDayKeys::keyOf(day),
                         UsageDay{1 + n % 4, words, 20.0 + n % 30, 2, 1, words / 2, words / 2});
    }
    file.days.insert(u"2026-10-15"_s, UsageDay{6, 8449, 3000, 120, 5, 8000, 7800});
    return file;
}

struct Fixture {
    VirtualClock clock{noon};
    std::unique_ptr<UsageTally> tally;
    Settings settings{std::make_shared<InMemoryDefaults>()};
    PortalTestPage page;
    InsightsPanel* panel = nullptr;

    explicit Fixture(UsageTallyFile file = halfAYear(), bool animates = false)
    {
        FontLoader::registerBundledFonts();
        UsageTally::Options options;
        options.now = [this] { return clock.wallTime(); };
        options.timeZone = [] { return QTimeZone::utc(); };
        tally = UsageTally::memory(std::move(file), options);
        settings.setKeepUsageStatistics(true);
        PortalEnvironment environment;
        environment.animates = animates;
        PortalEnvironment::set(&page, environment);
        page.resize(536 + 2 * 20, 640);
        auto* column = new QVBoxLayout(&page);
        column->setContentsMargins(20, 20, 20, 20);
        panel = new InsightsPanel(*tally, settings, {&clock, [] { return utc; }, std::nullopt}, &page);
        column->addWidget(panel);
        column->addStretch(1);
        column->activate();
    }

    QStringList values() const
    {
        QStringList texts;
        for (InsightsStatCard* card : panel->statGrid()->cards())
            texts.append(card->value()->pieces().join(u' '));
        return texts;
    }
};

}

TEST(InsightsPanelTest, DrawsThePeriodInBothLooks)
{
    Fixture fixture;
    fixture.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.page));
    EXPECT_EQ(fixture.panel->period(), UsageInsights::Period::allTime);
    EXPECT_EQ(fixture.panel->activityCard()->columns(), 22) << "the 444-point grid of the default window";
    EXPECT_FALSE(fixture.panel->notices()->isVisible());
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        const QImage image = Snapshot::render(fixture.page, look);
        EXPECT_TRUE(Snapshot::matches(
            image, u"ui"_s, look == Appearance::light ? u"insights-panel-light"_s : u"insights-panel-dark"_s));
    }
}

TEST(InsightsPanelTest, PeriodsAreRememberedForTheRunAndCountUpAgain)
{
    InsightsCopy::resetForTests();
    {
        Fixture fixture(halfAYear(), true);
        fixture.page.show();
        // The count-up runs on the panel's clock: halfway through it is on its way.
        fixture.clock.advance(Portal::Timing::counter / 2);
        EXPECT_GT(fixture.panel->displayProgress(), 0);
        EXPECT_LT(fixture.panel->displayProgress(), 1);
        fixture.clock.advance(Portal::Timing::counter / 2);
        EXPECT_EQ(fixture.panel->displayProgress(), 1);
        EXPECT_NE(fixture.values().first(), u"0 words"_s);

        fixture.panel->periodPill()->popUp();
        QMenu* menu = fixture.panel->periodPill()->menu();
        ASSERT_NE(menu, nullptr);
        QStringList checked;
        for (QAction* action : menu->actions()) {
            if (action->isChecked())
                checked.append(action->text());
        }
        EXPECT_EQ(checked, QStringList{u"All time"_s});
        // Qt keeps a popup on its screen: near the right edge it moves left.
        const QPoint origin = fixture.panel->periodPill()->menuOrigin();
        const QRect screen = menu->screen()->availableGeometry();
        EXPECT_EQ(menu->pos(), QPoint(std::min(origin.x(), screen.right() + 1 - menu->width()), origin.y()))
            << "4 points below, at the leading edge";
        menu->actions().at(3)->trigger(); // Today
        menu->close();
        EXPECT_EQ(fixture.panel->period(), UsageInsights::Period::today);
        EXPECT_LT(fixture.panel->displayProgress(), 1) << "a new period counts up from zero";
        fixture.clock.advance(Portal::Timing::counter);
        EXPECT_EQ(fixture.panel->displayProgress(), 1);
        EXPECT_EQ(fixture.values(), (QStringList{u"8.4K words"_s, u"2 hr 6 min"_s, u"156 wpm"_s, u"50 min"_s}));
    }
    // A panel made later in the run starts where the last one was left.
    Fixture again;
    EXPECT_EQ(again.panel->period(), UsageInsights::Period::today);
}

TEST(InsightsPanelTest, ValuesCountUpWithTheProgress)
{
    InsightsValueView value(Portal::TextStyle::statValue, Portal::color(Portal::Tokens::ink1));
    value.setLocale(QLocale(u"en"_s));
    value.setParts({{1, u"hr"_s, false}, {23, u"min"_s, false}, {8449, u"words"_s, true}});
    const int finalWidth = value.sizeHint().width();
    for (const auto& [progress, pieces] :
         QList<std::pair<double, QStringList>>{{0, {u"0"_s, u"hr"_s, u"0"_s, u"min"_s, u"0"_s, u"words"_s}},
                                               {0.5, {u"1"_s, u"hr"_s, u"12"_s, u"min"_s, u"4.2K"_s, u"words"_s}},
                                               {1, {u"1"_s, u"hr"_s, u"23"_s, u"min"_s, u"8.4K"_s, u"words"_s}}}) {
        value.setProgress(progress);
        EXPECT_EQ(value.pieces(), pieces) << progress;
        EXPECT_EQ(value.sizeHint().width(), finalWidth) << "the width is the final value's";
    }
    value.setParts({});
    EXPECT_EQ(value.pieces(), QStringList{u"\u2014"_s});
}

TEST(InsightsPanelTest, NoticesFollowTheSettingAndTheTallysStatus)
{
    Fixture fixture;
    fixture.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.page));
    fixture.settings.setKeepUsageStatistics(false);
    ASSERT_TRUE(fixture.panel->notices()->isVisible());
    const QList<PortalText*> lines = fixture.panel->notices()->findChildren<PortalText*>();
    ASSERT_EQ(lines.size(), 1);
    EXPECT_EQ(lines.first()->text(), InsightsCopy::tallyOff());
    fixture.settings.setKeepUsageStatistics(true);
    EXPECT_FALSE(fixture.panel->notices()->isVisible());
}

TEST(InsightsPanelTest, PagingTheListAndTheDaysEnd)
{
    Fixture fixture;
    fixture.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.page));
    InsightsActivityCard* card = fixture.panel->activityCard();
    InsightsActivityFooter* footer = card->footer();
    EXPECT_TRUE(footer->earlier()->isEnabled());
    EXPECT_FALSE(footer->later()->isEnabled());
    const QString newest = card->heatmap()->weeks().last().first().key;
    footer->earlier()->click();
    EXPECT_EQ(card->offset(), 4);
    EXPECT_EQ(card->heatmap()->weeks().last().first().key,
              UsageDayKeys::keyOf(UsageDayKeys::dateOf(newest).addDays(-28)));
    // 53 weeks and 22 columns: the oldest page is 31 weeks back.
    for (int press = 0; press < 10; ++press)
        footer->earlier()->click();
    EXPECT_EQ(card->offset(), 31);
    EXPECT_FALSE(footer->earlier()->isEnabled());

    EXPECT_FALSE(card->list()->isVisible());
    footer->listLink()->click();
    ASSERT_TRUE(card->list()->isVisible());
    EXPECT_EQ(footer->listLink()->text(), u"Hide list"_s);
    ASSERT_EQ(card->list()->rows().size(), 14);
    EXPECT_EQ(card->list()->rows().first().day, u"Thu, Oct 15"_s);

    // A square's tooltip names its day; today's is the last column's fifth.
    footer->later()->click();
    while (footer->later()->isEnabled())
        footer->later()->click();
    const QRect heatmap = card->heatmap()->rect();
    const QPoint today(int(32 + 21 * 20 + 7), int(18 + 4 * 20 + 7));
    ASSERT_TRUE(heatmap.contains(today));
    EXPECT_TRUE(card->heatmap()->tooltipAt(today).value_or(QString()).startsWith(u"Thursday, Oct 15 \u00B7 Today\n"_s));

    // At midnight the new day is today, without a dictation yet.
    fixture.clock.advance(12h + 1s);
    EXPECT_EQ(fixture.panel->now().date(), QDate(2026, 10, 16));
    EXPECT_TRUE(card->heatmap()
                    ->tooltipAt(QPoint(today.x(), today.y() + 20))
                    .value_or(QString())
                    .startsWith(u"Friday, Oct 16 \u00B7 Today\nNo activity"_s));
    // A dictation recorded then shows at once.
    fixture.tally->record({u"2026-10-16"_s, 12, std::nullopt});
    EXPECT_TRUE(card->heatmap()
                    ->tooltipAt(QPoint(today.x(), today.y() + 20))
                    .value_or(QString())
                    .endsWith(u"1 dictation \u00B7 12 words \u00B7 Light activity"_s));
}

TEST(InsightsPanelTest, TheEstimateIsExplainedOnlyOnTheTimeSavedCard)
{
    Fixture fixture;
    fixture.page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&fixture.page));
    const QList<InsightsStatCard*> cards = fixture.panel->statGrid()->cards();
    ASSERT_EQ(cards.size(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(cards[i]->infoButton() != nullptr, i == 1);
    EXPECT_EQ(cards[0]->width(), cards[1]->width());
    EXPECT_EQ(cards[0]->height(), cards[1]->height());
    cards[1]->infoButton()->click();
    ASSERT_TRUE(cards[1]->showingMethod());
    QWidget* popover = fixture.page.findChild<QWidget*>(u"usage-methodology-popover"_s);
    ASSERT_NE(popover, nullptr);
    EXPECT_EQ(popover->width(), 370);
    EXPECT_NE(popover->findChild<QWidget*>(u"usage-methodology-excluded"_s), nullptr)
        << "untimed dictations are left out of the estimate";
    QTest::keyClick(popover, Qt::Key_Escape);
    ASSERT_TRUE(pumpUntil([&] { return !cards[1]->showingMethod(); }));
    cards[1]->infoButton()->click();
    EXPECT_TRUE(cards[1]->showingMethod()) << "opens again after closing";
    cards[1]->setShowingMethod(false);
}
