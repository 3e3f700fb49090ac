// The dictionary page's actions without a desktop: removing a word with
// undo, importing a file, the manage sheet, and the grid's columns.
#include "hub/pages/dictionary/DictionaryChipMeasure.h"
#include "hub/pages/dictionary/DictionaryChipView.h"
#include "hub/pages/dictionary/DictionaryManageSheet.h"
#include "hub/pages/dictionary/DictionaryPortalPage.h"
#include "hub/pages/dictionary/DictionarySheetScroll.h"
#include "hub/pages/dictionary/DictionaryWordSheet.h"
#include "hub/window/PortalView.h"
#include "navigation/InlineUpdateDrafts.h"
#include "hub/pages/dictionary/DictionaryWordGridLayout.h"
#include "hub/pages/dictionary/DictionaryWrapRow.h"
#include "ui/controls/IconButton.h"
#include "ui/controls/PortalToastMessage.h"
#include "ui/environment/PortalEnvironment.h"

#include "support/TextTestPrinters.h"

#include "HubFixture.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QCheckBox>
#include <QCoreApplication>
#include <QFile>
#include <QKeyEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Chip = DictionaryGridModel::Chip;

namespace {

struct PageScene {
    HubFixture fixture;
    std::vector<PortalToastMessage> toasts;
    std::unique_ptr<DictionaryPortalPage> page;

    PageScene(const QString& words, const QString& rules)
    {
        fixture.settings.setDictionaryText(words);
        fixture.settings.setReplacementsText(rules);
        page = std::make_unique<DictionaryPortalPage>(fixture.context(), nullptr);
        PortalEnvironment environment;
        environment.animates = false;
        environment.showToast = [this](const PortalToastMessage& message) { toasts.push_back(message); };
        PortalEnvironment::set(page.get(), environment);
    }

    Chip chip(const QString& id)
    {
        for (const Chip& chip : page->grid().visibleChips()) {
            if (chip.id == id)
                return chip;
        }
        ADD_FAILURE() << "no chip " << id.toStdString();
        return {};
    }
};

}

TEST(DictionaryPage, RemovingAWordOffersUndoUntilSomethingElseChanges)
{
    PageScene scene(u"Lorvik, Qenta\nVelour"_s, u"q b r => QBR\r\nlor => Lorvik"_s);
    scene.page->runMenuAction(scene.chip(u"manual-qenta"_s), DictionaryGridModel::MenuAction::remove);
    EXPECT_EQ(scene.fixture.settings.dictionaryText(), u"Lorvik\nVelour"_s);
    ASSERT_EQ(scene.toasts.size(), 1u);
    EXPECT_EQ(scene.toasts[0].text, u"Removed Qenta from dictionary"_s);
    EXPECT_EQ(scene.toasts[0].actionTitle, u"Undo"_s);
    scene.toasts[0].action();
    EXPECT_EQ(scene.fixture.settings.dictionaryText(), u"Lorvik, Qenta\nVelour"_s);

    scene.page->runMenuAction(scene.chip(u"rule-q b r"_s), DictionaryGridModel::MenuAction::remove);
    EXPECT_EQ(scene.fixture.settings.replacementsText(), u"lor => Lorvik"_s);
    EXPECT_EQ(scene.toasts.back().text, u"Removed q b r \u2192 QBR from dictionary"_s);
    scene.fixture.settings.setReplacementsText(u"lor => Lorvik\nnew => New"_s);
    scene.toasts.back().action();
    EXPECT_EQ(scene.fixture.settings.replacementsText(), u"lor => Lorvik\nnew => New"_s);
}

TEST(DictionaryPage, ImportsAFileAndShowsWhatHappened)
{
    PageScene scene(u"Lorvik"_s, {});
    const QString path = scene.fixture.folder.filePath(u"terms.csv"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("Qenta, lorvik\n# skipped\nVelour\n");
    file.close();
    scene.page->setFileChooser([path](std::function<void(const QString&)> chosen) { chosen(path); });
    scene.page->importFromFile();
    EXPECT_EQ(scene.fixture.settings.dictionaryText(), u"Lorvik\nQenta\nVelour"_s);
    EXPECT_EQ(scene.page->importResult(), u"Added 2 terms from terms.csv. 1 was already in your dictionary."_s);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(scene.page->chips().size(), 3);
}

TEST(DictionaryManageSheet, AllowsKeysAgainAndClosesWithEscape)
{
    LearnedTermStore::Snapshot snapshot{
        .terms = {},
        .suppressed = {{.key = u"Brakka"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}},
                       {.key = u"tamsk"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}}},
        .status = {.kind = LearnedTermStore::Status::Kind::ok, .reason = {}}};
    QStringList allowed;
    DictionaryGridModel::Actions actions;
    actions.allowAgain = [&](const QString& key, auto) { allowed << key; };
    DictionaryGridModel grid(new DictionaryListModel({}, snapshot, {}, true), {}, actions, true, true);
    int closed = 0;
    DictionaryManageSheet sheet(grid, [&] { ++closed; });
    EXPECT_EQ(sheet.shownKeys(), (QStringList{u"brakka"_s, u"tamsk"_s}));
    const auto buttons = sheet.findChildren<QAbstractButton*>(u"dictionary-allow-again"_s);
    ASSERT_EQ(buttons.size(), 2);
    EXPECT_EQ(buttons[1]->accessibleName(), u"Allow learning tamsk again"_s);
    buttons[1]->click();
    EXPECT_EQ(allowed, QStringList{u"tamsk"_s});
    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QCoreApplication::sendEvent(&sheet, &escape);
    EXPECT_EQ(closed, 1);

    snapshot.status = {.kind = LearnedTermStore::Status::Kind::readOnly, .reason = u"unreadable"_s};
    grid.list().update(snapshot);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (QAbstractButton* button : sheet.findChildren<QAbstractButton*>(u"dictionary-allow-again"_s))
        EXPECT_FALSE(button->isEnabled());
}

TEST(DictionaryWordGridLayout, ColumnsFollowTheMainPane)
{
    DictionaryWordGridLayout own(0);
    // Without a main pane the grid's width plus the page padding stands for it.
    for (const auto& [width, columns] : {std::pair{403.0, 1}, {404.0, 2}, {644.0, 2}, {645.0, 3}})
        EXPECT_EQ(own.columns(width), columns) << width;
    DictionaryWordGridLayout pane(1040);
    EXPECT_EQ(pane.columns(200), 3);

    QWidget host;
    auto* grid = new DictionaryWordGridLayout(0, &host);
    for (int index = 0; index < 5; ++index) {
        auto* cell = new QWidget;
        cell->setFixedHeight(index == 1 ? 60 : 42);
        grid->addWidget(cell);
    }
    grid->setGeometry(QRect(0, 0, 700, grid->heightForWidth(700)));
    EXPECT_EQ(grid->heightForWidth(700), 60 + 10 + 42);
    EXPECT_EQ(grid->itemAt(3)->geometry().topLeft(), QPoint(0, 70));
    EXPECT_EQ(grid->itemAt(4)->geometry().x(), grid->itemAt(1)->geometry().x());
}

TEST(DictionaryWrapRow, SpreadsALineAndStacksWhenNarrow)
{
    QWidget host;
    auto* row = new DictionaryWrapRow(16, 10, &host);
    auto* leading = new QWidget;
    leading->setFixedSize(200, 40);
    auto* trailing = new QWidget;
    trailing->setFixedSize(150, 30);
    row->addWidget(leading);
    row->addWidget(trailing);

    row->setGeometry(QRect(0, 0, 600, row->heightForWidth(600)));
    EXPECT_EQ(row->heightForWidth(600), 40);
    EXPECT_EQ(leading->geometry(), QRect(0, 0, 200, 40));
    EXPECT_EQ(trailing->geometry(), QRect(450, 5, 150, 30)); // at the trailing edge, centred on the line

    row->setGeometry(QRect(0, 0, 300, row->heightForWidth(300)));
    EXPECT_EQ(row->heightForWidth(300), 40 + 10 + 30);
    EXPECT_EQ(trailing->geometry().topLeft(), QPoint(0, 50));
}

TEST(DictionaryChipView, RevealsItsButtonsAndNamesItsEntry)
{
    const Chip rule{.id = u"rule-q b r"_s, .kind = Chip::Kind::rule, .text = u"QBR"_s, .spoken = u"q b r"_s,
                    .termID = std::nullopt, .date = std::nullopt};
    std::vector<DictionaryGridModel::MenuAction> chosen;
    int edits = 0;
    DictionaryChipView quiet(rule, {.query = {}, .changeable = false, .menuItems = {}, .revealActions = false, .flash = false},
                             [&] { ++edits; }, [&](DictionaryGridModel::MenuAction action) { chosen.push_back(action); });
    EXPECT_FALSE(quiet.actionsRevealed());
    EXPECT_FALSE(quiet.editButton()->isEnabled());
    EXPECT_EQ(quiet.editButton()->accessibleName(), u"Edit q b r \u2192 QBR"_s);
    EXPECT_EQ(quiet.moreButton()->accessibleName(), u"More actions for q b r \u2192 QBR"_s);

    DictionaryChipView shown(rule, {.query = {}, .changeable = true, .menuItems = {}, .revealActions = true, .flash = false},
                             [&] { ++edits; }, [&](DictionaryGridModel::MenuAction action) { chosen.push_back(action); });
    EXPECT_TRUE(shown.actionsRevealed());
    shown.editButton()->click();
    EXPECT_EQ(edits, 1);

    // A long label is cut and then carries its whole text as a tooltip.
    const Chip manual{.id = u"manual-x"_s, .kind = Chip::Kind::manual, .text = QString(80, u'W'), .spoken = std::nullopt,
                      .termID = std::nullopt, .date = std::nullopt};
    DictionaryChipView narrow(manual, {}, {}, {});
    narrow.resize(200, 42);
    narrow.show();
    EXPECT_TRUE(narrow.isTruncated());
    EXPECT_EQ(narrow.toolTip(), manual.text);
    narrow.resize(2000, 42);
    EXPECT_FALSE(narrow.isTruncated()) << "a label that fits has no tooltip";
}

// Assistive technologies get one action per enabled menu entry, in menu
// order; a disabled entry gives none.
TEST(DictionaryChipView, OffersItsEnabledMenuEntriesAsNamedActions)
{
    using Action = DictionaryGridModel::MenuAction;
    const Chip learned{.id = u"learned-1"_s, .kind = Chip::Kind::learned, .text = u"Qenta"_s, .spoken = std::nullopt,
                       .termID = std::nullopt, .date = std::nullopt};
    std::vector<Action> chosen;
    DictionaryChipView chip(learned,
                            {.query = {},
                             .changeable = true,
                             .menuItems = {{.action = Action::edit, .title = u"Edit"_s, .destructive = false, .enabled = true},
                                           {.action = Action::remove, .title = u"Remove"_s, .destructive = true, .enabled = false},
                                           {.action = Action::removeAndSuppress, .title = u"Don't learn again"_s, .destructive = true, .enabled = true}},
                             .revealActions = false,
                             .flash = false},
                            {}, [&](Action action) { chosen.push_back(action); });
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&chip);
    ASSERT_TRUE(accessible && accessible->actionInterface());
    EXPECT_EQ(accessible->actionInterface()->actionNames(), (QStringList{u"Edit"_s, u"Don't learn again"_s}));
    accessible->actionInterface()->doAction(u"Don't learn again"_s);
    accessible->actionInterface()->doAction(u"Remove"_s);
    EXPECT_EQ(chosen, std::vector<Action>{Action::removeAndSuppress});
}

TEST(DictionaryChipMeasure, MeasuresOnceInWholePointsAndKeepsTheCacheBounded)
{
    const double one = DictionaryChipMeasure::width(u"Orvalis"_s);
    EXPECT_GT(one, 0);
    EXPECT_EQ(one, std::ceil(one));
    EXPECT_EQ(DictionaryChipMeasure::width(u"Orvalis"_s), one);
    EXPECT_GT(DictionaryChipMeasure::width(u"OrvalisOrvalis"_s), one);
    for (int n = 0; n < DictionaryChipMeasure::cacheLimit + 10; ++n)
        DictionaryChipMeasure::width(QString::number(n));
    EXPECT_LE(DictionaryChipMeasure::cachedCount(), DictionaryChipMeasure::cacheLimit + 1);
}

// The word sheet is as tall as its content; in a window too short for it, it
// scrolls. While its entry differs from what it opened with, it holds an
// unsaved draft, which it withdraws when it closes.
TEST(DictionaryWordSheet, ScrollsInAShortWindowAndHoldsItsDraftUntilItCloses)
{
    HubFixture fixture;
    PortalView view(fixture.context(), nullptr, false, 0.0);
    view.resize(1040, 720);
    view.show();
    fixture.ui.showPage(HubPage::dictionary);
    auto& page = *qobject_cast<DictionaryPortalPage*>(view.currentPage());
    ASSERT_FALSE(InlineUpdateDrafts::shared().hasUnsavedChanges());

    page.openWordSheet(DictionaryWordDraft::adding({}, {}, false));
    auto* frame = view.findChild<DictionarySheetScroll*>();
    auto* sheet = view.findChild<DictionaryWordSheet*>();
    ASSERT_TRUE(frame && sheet);
    QCoreApplication::processEvents();
    EXPECT_EQ(frame->height(), frame->sizeHint().height()) << "as tall as its content when there is room";
    EXPECT_EQ(frame->verticalScrollBar()->maximum(), 0);
    // A window too short for the sheet: the content keeps its height and scrolls.
    frame->resize(frame->width(), 120);
    QCoreApplication::processEvents();
    EXPECT_GT(frame->verticalScrollBar()->maximum(), 0);
    EXPECT_FALSE(InlineUpdateDrafts::shared().hasUnsavedChanges()) << "an empty add sheet holds nothing";

    const double before = frame->contentHeight();
    sheet->replaceBox()->click();
    QCoreApplication::processEvents();
    EXPECT_TRUE(InlineUpdateDrafts::shared().hasUnsavedChanges());
    EXPECT_GT(frame->contentHeight(), before) << "the spoken field came in";

    sheet->cancel();
    EXPECT_FALSE(InlineUpdateDrafts::shared().hasUnsavedChanges());
}

TEST(DictionarySheetScroll, TakesAMeasuredHeightOnlyWhenItReallyChanged)
{
    struct Case {
        double measured, current;
        bool accepted;
    };
    for (const Case& c : {Case{320, 0, true}, Case{320.5, 320, false}, Case{320.6, 320, true}, Case{319.5, 320, false},
                          Case{0, 320, false}, Case{-4, 320, false}, Case{200, 320, true}}) {
        EXPECT_EQ(DictionarySheetScroll::accepts(c.measured, c.current), c.accepted)
            << c.measured << " against " << c.current;
    }
}
