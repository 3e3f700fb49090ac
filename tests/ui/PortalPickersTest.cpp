#include "PortalTestPage.h"
#include "support/EventLoopPump.h"
#include "support/Snapshot.h"
#include "ui/controls/BigKeyCap.h"
#include "ui/controls/ExpandingSearch.h"
#include "ui/controls/KeyCaps.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PillSelect.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QAbstractButton>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Page = PortalTestPage;

QList<PillSegmented::Segment> filters()
{
    return {{u"all"_s, u"All"_s, 1234},
            {u"kept"_s, u"Kept"_s, {}, u"checkmark"_s},
            {u"edited"_s, u"Edited"_s},
            {u"trash"_s, u"Deleted"_s, 3, {}, {}, u"Deleted dictations"_s}};
}

TEST(PortalPickersTest, TheSearchFieldOpensClosesAndPassesEscapeOnAsItsRulesSay)
{
    using Event = ExpandingSearchModel::Event;
    using Outcome = ExpandingSearchModel::Outcome;
    const struct {
        bool expanded;
        Event event;
        QString text;
        Outcome outcome;
        bool expandedAfter;
    } cases[] = {
        {false, Event::open, {}, {std::nullopt, true, true}, true},
        {false, Event::clear, u"abc"_s, {QString(), true, true}, true},
        {false, Event::escape, {}, {std::nullopt, std::nullopt, false}, false},
        {false, Event::escape, u"abc"_s, {QString(), false, true}, false},
        {true, Event::escape, {}, {QString(), false, true}, false},
        {true, Event::blur, u"abc"_s, {std::nullopt, std::nullopt, true}, true},
        {true, Event::blur, {}, {std::nullopt, std::nullopt, true}, false},
    };
    for (const auto& example : cases) {
        ExpandingSearchModel model{example.expanded};
        EXPECT_EQ(model.handle(example.event, example.text), example.outcome) << int(example.event);
        EXPECT_EQ(model.expanded, example.expandedAfter) << int(example.event);
    }
    EXPECT_TRUE(ExpandingSearchModel{}.isOpen(u"restored"_s));
}

TEST(PortalPickersTest, TheSearchFieldWidensTakesTheFocusAndClosesOnEscape)
{
    Page page;
    auto* row = new QHBoxLayout(&page);
    auto* search = new ExpandingSearch(u"Search history"_s, u"Clear search"_s);
    row->addWidget(search);
    row->addStretch();
    PortalEnvironment still;
    still.animates = false;
    PortalEnvironment::set(&page, still);
    page.resize(300, 60);
    page.show();
    page.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_EQ(search->sizeHint(), QSize(32, 32));
    EXPECT_FALSE(search->field()->isVisible());
    EXPECT_EQ(search->magnifier()->accessibleName(), u"Search history"_s);

    search->magnifier()->click();
    EXPECT_EQ(search->sizeHint(), QSize(210, 32));
    EXPECT_TRUE(QTest::qWaitFor([&] { return search->field()->hasFocus(); }, 2000));
    QTest::keyClicks(search->field(), u"cafe"_s);
    EXPECT_TRUE(search->clearButton()->isVisible());
    search->clearButton()->click();
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_TRUE(search->isOpen()) << "clearing keeps the field open";

    QTest::keyClicks(search->field(), u"x"_s);
    QTest::keyClick(search->field(), Qt::Key_Escape);
    EXPECT_TRUE(search->field()->text().isEmpty());
    EXPECT_FALSE(search->isOpen());
    EXPECT_EQ(search->sizeHint(), QSize(32, 32));
}

TEST(PortalPickersTest, SegmentsSelectByValueWrapWhenNarrowAndReportTheirProbes)
{
    FontLoader::registerBundledFonts();
    EXPECT_EQ(PillSegmented::trackRadius(PortalControlSize::regular), 19);
    EXPECT_EQ(PillSegmented::trackRadius(PortalControlSize::small), 17);

    Page page;
    auto probes = std::make_shared<PortalLayoutProbes>();
    PortalEnvironment environment;
    environment.probes = probes;
    environment.animates = false;
    PortalEnvironment::set(&page, environment);
    auto* column = new QVBoxLayout(&page);
    auto* segmented = new PillSegmented(filters(), u"none"_s, PortalControlSize::regular, u"history-filters"_s);
    column->addWidget(segmented);
    page.resize(500, 80);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    const auto buttons = segmented->segmentButtons();
    for (const QAbstractButton* button : buttons)
        EXPECT_FALSE(button->isChecked()) << "no segment matches the selection";
    EXPECT_EQ(buttons[0]->text(), u"All"_s);
    EXPECT_EQ(buttons[0]->accessibleDescription(), u"1,234"_s);
    EXPECT_EQ(buttons[3]->accessibleName(), u"Deleted dictations"_s);
    EXPECT_TRUE(buttons[3]->accessibleDescription().isEmpty()) << "an own label drops the count";

    QSignalSpy chosen(segmented, &PillSegmented::chosen);
    buttons[2]->setFocus();
    QTest::keyClick(buttons[2], Qt::Key_Space);
    EXPECT_EQ(segmented->selection(), QVariant(u"edited"_s));
    EXPECT_TRUE(buttons[2]->isChecked());
    buttons[2]->click();
    EXPECT_TRUE(buttons[2]->isChecked()) << "clicking the selected segment keeps it";
    EXPECT_EQ(chosen.size(), 2);

    EXPECT_FALSE(segmented->wraps());
    const auto second = probes->find(u"history-filters-1"_s);
    ASSERT_TRUE(second.has_value());
    EXPECT_EQ(second->row, u"history-filters-segments"_s);
    EXPECT_EQ(second->container, u"history-filters"_s);

    page.resize(180, 200);
    column->activate();
    EXPECT_TRUE(pumpUntil([segmented] { return segmented->wraps(); })) << "a narrow page wraps the segments";
    for (const QAbstractButton* button : buttons)
        EXPECT_TRUE(segmented->rect().contains(button->geometry())) << "every segment stays whole";
}

TEST(PortalPickersTest, TheSelectShowsTheCurrentChoiceAndChoosesFromItsMenu)
{
    FontLoader::registerBundledFonts();
    const QList<PillSelect::Option> options{{1, u"English"_s}, {2, u"German"_s}, {3, u"Deutsch (verbatim)"_s, true}};
    EXPECT_EQ(
        PillSelect::menuRows(options, 2),
        (QList<PillSelect::MenuRow>{{u"English"_s, false}, {u"German"_s, true}, {u"Deutsch (verbatim)"_s, false}}));
    for (const PillSelect::MenuRow& row : PillSelect::menuRows(options, 9))
        EXPECT_FALSE(row.checked);

    PillSelect unmatched(u"Language"_s, options, 9, true);
    EXPECT_TRUE(unmatched.shownTitle().isEmpty());
    EXPECT_EQ(unmatched.sizeHint(), QSize(150, 32));
    unmatched.click();
    EXPECT_EQ(unmatched.openMenu(), nullptr) << "no menu before the pill is on screen";
    PillSelect wide(u"Language"_s, {{1, QString(u"A very long language name "_s).repeated(3), true}}, 1);
    EXPECT_GT(wide.sizeHint().width(), 210) << "a long title widens the pill";

    Page page;
    auto probes = std::make_shared<PortalLayoutProbes>();
    PortalEnvironment environment;
    environment.probes = probes;
    PortalEnvironment::set(&page, environment);
    auto* row = new QHBoxLayout(&page);
    auto* select = new PillSelect(u"Language"_s, options, 1);
    row->addWidget(select);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    EXPECT_TRUE(probes->find(u"button-physical:label:Language"_s).has_value());
    EXPECT_EQ(select->accessibleName(), u"Language"_s);
    EXPECT_EQ(select->menuOrigin(), QPoint(0, select->height() + 4));

    QSignalSpy chosen(select, &PillSelect::chosen);
    select->setFocus();
    QTest::keyClick(select, Qt::Key_Space);
    QMenu* menu = select->openMenu();
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 3);
    EXPECT_TRUE(menu->actions()[0]->isChecked());
    menu->actions()[1]->trigger();
    EXPECT_EQ(select->selection(), QVariant(2));
    EXPECT_EQ(select->shownTitle(), u"German"_s);
    EXPECT_EQ(chosen.size(), 1);
    menu->close();
}

TEST(PortalPickersTest, KeyCapsShowKeysAsGivenWithJoinersOnlyBetweenThem)
{
    EXPECT_EQ(KeyCaps({u"⌘"_s, u"K"_s}, u"+"_s).shownParts(), (QStringList{u"⌘"_s, u"+"_s, u"K"_s}));
    EXPECT_EQ(KeyCaps({u"⌘"_s, u"⌘"_s}).shownParts(), (QStringList{u"⌘"_s, u"⌘"_s}));
    EXPECT_EQ(KeyCaps({u"fn"_s}, u"+"_s, u"Hold to talk"_s).shownParts(), (QStringList{u"fn"_s, u"Hold to talk"_s}));
    EXPECT_EQ(KeyCaps({}, {}, u"Not set"_s).shownParts(), QStringList{u"Not set"_s});
    EXPECT_TRUE(KeyCaps({}).shownParts().isEmpty());

    FontLoader::registerBundledFonts();
    EXPECT_EQ(KeyCap(u"K"_s).sizeHint(), QSize(24, 25)) << "the edge shows below the face";
    EXPECT_GT(KeyCap(u"Right Option"_s).sizeHint().width(), 24);
    EXPECT_EQ(BigKeyCap(u"K"_s).sizeHint(), QSize(56, 45)) << "raised by one, a two-pixel edge";
    EXPECT_EQ(BigKeyCap(u"fn"_s).accessibleName(), u"fn key"_s);
}

TEST(PortalPickersTest, SegmentsSelectsSearchAndKeyCapsInBothLooks)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new PillSegmented(filters(), u"kept"_s), 0, Qt::AlignLeft);
    column->addWidget(new PillSegmented(filters(), u"all"_s, PortalControlSize::small), 0, Qt::AlignLeft);
    auto* selects = new QHBoxLayout;
    selects->addWidget(new PillSelect(u"Language"_s, {{1, u"English"_s}}, 1));
    selects->addWidget(new PillSelect(u"Model"_s, {{1, u"Fast"_s}}, 1, true));
    selects->addStretch();
    column->addLayout(selects);
    auto* keys = new QHBoxLayout;
    keys->addWidget(new ExpandingSearch(u"Search history"_s, u"Clear search"_s, false));
    keys->addWidget(new KeyCaps({u"Ctrl"_s, u"K"_s}, u"+"_s, u"Open the palette"_s));
    keys->addWidget(new BigKeyCap(u"fn"_s));
    keys->addStretch();
    column->addLayout(keys);
    page.resize(470, 190);
    column->activate();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"pickers-light"_s : u"pickers-dark"_s));
    }
}

}
