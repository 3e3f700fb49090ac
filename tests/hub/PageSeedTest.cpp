// A host's seed starts the main window's pages in a chosen state: the page
// area scrolled to a named part, a toast that stays, a settings section shown
// at one of its groups, and the dictionary with a sheet or search of its own.
#include "hub/pages/dictionary/DictionaryPageOptions.h"
#include "hub/pages/home/HomeModels.h"
#include "hub/window/PortalToastCenter.h"
#include "hub/window/PortalView.h"
#include "ui/environment/PortalPageSeed.h"
#include "ui/environment/PortalScrollAnchor.h"
#include "usage/UsageTally.h"

#include "HubFixture.h"
#include "support/EventLoopPump.h"

#include <QScrollArea>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Where the named part sits below the top of the visible area of `area`.
std::optional<int> shownAt(QScrollArea* area, const QString& anchor)
{
    const QWidget* part = PortalScrollAnchor::find(area->widget(), anchor);
    if (!part)
        return std::nullopt;
    return part->mapTo(area->viewport(), QPoint(0, 0)).y();
}

bool atEnd(QScrollArea* area)
{
    return area->verticalScrollBar()->value() == area->verticalScrollBar()->maximum();
}

TEST(PageSeedTest, TheWindowShowsItsSeededPartAndAToastThatStays)
{
    HubFixture fixture(3);
    const auto tally = UsageTally::memory();
    HubContext context = fixture.context();
    context.usageTally = tally.get();
    PortalView view(context, nullptr, false, 0.0);
    PortalPageSeed seed;
    seed.pageScrollAnchor = HomeLayout::activityListAnchor;
    seed.toast = PortalToastMessage(u"Copied"_s, {}, std::nullopt, false, {});
    view.setPageSeed(seed);
    view.resize(1040, 560);
    view.show();

    // 16 points below the top, unless the page ends first.
    EXPECT_TRUE(pumpUntil([&] {
        const auto at = shownAt(view.pageArea(), HomeLayout::activityListAnchor);
        return at && (*at == 16 || (*at > 16 && atEnd(view.pageArea())));
    })) << shownAt(view.pageArea(), HomeLayout::activityListAnchor).value_or(-1);
    EXPECT_GT(view.pageArea()->verticalScrollBar()->value(), 0);

    ASSERT_TRUE(view.toasts().current());
    EXPECT_EQ(view.toasts().current()->text, u"Copied"_s);
    fixture.clock.advance(10min);
    EXPECT_TRUE(view.toasts().current()) << "a seeded toast never expires";
}

TEST(PageSeedTest, ASettingsSectionOpensAtItsSeededGroup)
{
    HubFixture fixture;
    PortalView view(fixture.context(), nullptr, false, 0.0);
    PortalPageSeed seed;
    seed.settingsScrollAnchor = u"settings-group-Microphone"_s;
    view.setPageSeed(seed);
    view.resize(1040, 560);
    view.show();
    fixture.ui.openSettings(SettingsSection::dictation);

    QScrollArea* page = nullptr;
    ASSERT_TRUE(pumpUntil([&] {
        for (auto* area : view.findChildren<QScrollArea*>()) {
            if (area != view.pageArea() && PortalScrollAnchor::find(area->widget(), *seed.settingsScrollAnchor))
                page = area;
        }
        return page != nullptr;
    }));
    EXPECT_TRUE(pumpUntil([&] {
        const auto at = shownAt(page, *seed.settingsScrollAnchor);
        return at && (*at == 0 || (*at > 0 && atEnd(page)));
    })) << shownAt(page, *seed.settingsScrollAnchor).value_or(-1);
    EXPECT_GT(page->verticalScrollBar()->value(), 0);
}

TEST(PageSeedTest, TheDictionaryTakesTheSeedOnlyWhereItsOwnOptionsAreSilent)
{
    using Sheet = DictionaryPageOptions::Sheet;
    PortalPageSeed addRule;
    addRule.revealActions = true;
    addRule.searchQuery = u"kub"_s;
    addRule.dictionarySheet = PortalPageSeed::AddRule{u"Kubernetes"_s, u"cube earnest"_s};
    PortalPageSeed addWord;
    addWord.dictionarySheet = PortalPageSeed::AddWord{u"Lorvik"_s};
    PortalPageSeed manage;
    manage.dictionarySheet = PortalPageSeed::ManageWords{};

    DictionaryPageOptions own;
    own.query = u"own"_s;
    own.sheet = Sheet::manage;

    const DictionaryPageOptions fromRule = DictionaryPageOptions{}.seeded(addRule);
    EXPECT_TRUE(fromRule.revealActions);
    EXPECT_EQ(fromRule.query, u"kub"_s);
    EXPECT_EQ(fromRule.sheet, Sheet::word);
    EXPECT_EQ(fromRule.draft, DictionaryWordDraft::adding(u"Kubernetes"_s, u"cube earnest"_s, true));

    const DictionaryPageOptions fromWord = DictionaryPageOptions{}.seeded(addWord);
    EXPECT_FALSE(fromWord.revealActions);
    EXPECT_EQ(fromWord.query, std::nullopt);
    EXPECT_EQ(fromWord.draft, DictionaryWordDraft::adding(u"Lorvik"_s, QString(), false));
    EXPECT_EQ(DictionaryPageOptions{}.seeded(manage).sheet, Sheet::manage);

    const DictionaryPageOptions kept = own.seeded(addRule);
    EXPECT_EQ(kept.query, u"own"_s);
    EXPECT_EQ(kept.sheet, Sheet::manage);
    EXPECT_EQ(kept.draft, std::nullopt);
    EXPECT_TRUE(kept.revealActions);

    EXPECT_EQ(DictionaryPageOptions{}.seeded(PortalPageSeed()).sheet, std::nullopt);
}

}
