// The learned-words card: what its header shows for each learning and store
// state, what its buttons ask of the list model, and its look off-screen at
// 2x, light and dark, against stored reference images.
#include "hub/pages/dictionary/LearnedWordsCard.h"
#include "hub/pages/dictionary/LearnedWordsSection.h"
#include "product/L10n.h"
#include "product/Settings.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubField.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSwitch.h"
#include "ui/type/FontLoader.h"

#include "core/store/InMemoryDefaults.h"
#include "support/Snapshot.h"

#include <QCoreApplication>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Kind = LearnedTermStore::Status::Kind;
using Notice = DictionaryListModel::Notice;
using P = LearnedTermStore::Provenance;

LearnedTermStore::Term term(int n, const QString& text, P provenance)
{
    return {.id = QUuid::fromString(u"{00000000-0000-0000-0000-00000000000%1}"_s.arg(n)),
            .term = text,
            .provenance = provenance,
            .created = u"2026-10-01"_s,
            .updated = u"2026-10-01"_s};
}

LearnedTermStore::Snapshot snapshot(Kind kind = Kind::ok, const QString& reason = {})
{
    return {.terms = {term(1, u"Qenta"_s, P::learned), term(2, u"Orvalis"_s, P::edited),
                      term(3, u"Brakkenfeld"_s, P::learned)},
            .suppressed = {{.key = u"tamsk"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}},
                           {.key = u"quarterly-planning-brakkenfeld-nembrook-analytics-roadmap-review"_s,
                            .reason = LearnedTermStore::SuppressionReason::removed,
                            .date = {}}},
            .status = {.kind = kind, .reason = reason}};
}

// What the card asked of the store, in order.
struct Calls {
    QStringList log;
    DictionaryListModel::Actions actions()
    {
        return {.remove = [this](const QUuid& id) { log.append(u"remove "_s + id.toString()); },
                .edit = [this](const QUuid& id,
                               const QString& text) { log.append(u"edit %1 %2"_s.arg(id.toString(), text)); },
                .clearLearned = [this] { log.append(u"clear"_s); },
                .allowAgain = [this](const QString& key) { log.append(u"allow "_s + key); }};
    }
};

class LearnedWordsCardTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        FontLoader::registerBundledFonts();
        L10n::use(L10n::resourcesRoot(), u"en"_s);
    }

    std::unique_ptr<LearnedWordsCard> card(LearnedTermStore::Snapshot store = snapshot(), bool available = true)
    {
        model = std::make_unique<DictionaryListModel>(QStringList{u"Lorvik"_s}, std::move(store), calls.actions(),
                                                      available);
        auto view = std::make_unique<LearnedWordsCard>(*model, settings);
        // Shown as a window that never reaches the screen, so it lays out
        // and takes keys as on screen.
        view->setAttribute(Qt::WA_DontShowOnScreen);
        view->show();
        return view;
    }

    static HubPillButton* button(QWidget& in, const QString& name, int index = 0)
    {
        return in.findChildren<HubPillButton*>(name).value(index);
    }

    static QStringList shownTexts(QWidget& in)
    {
        QStringList texts;
        for (PortalText* text : in.findChildren<PortalText*>())
            if (text->isVisibleTo(&in) && !text->text().isEmpty())
                texts.append(text->text());
        return texts;
    }

    static void expectSnapshot(QWidget& view, const QString& name)
    {
        const int width = 560;
        for (int pass = 0; pass < 3; ++pass) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            QLayout* layout = view.layout();
            view.resize(width,
                        layout->hasHeightForWidth() ? layout->totalHeightForWidth(width) : view.sizeHint().height());
            layout->activate();
        }
        for (Appearance look : {Appearance::light, Appearance::dark}) {
            const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
            EXPECT_TRUE(Snapshot::matches(Snapshot::render(view, look), u"hub"_s, name + suffix));
        }
    }

    Settings settings{std::make_shared<InMemoryDefaults>()};
    Calls calls;
    std::unique_ptr<DictionaryListModel> model;
};

}

TEST_F(LearnedWordsCardTest, HeaderFollowsLearningAndTheStore)
{
    struct Case {
        const char* name;
        bool available;
        bool switchOn;
        Kind kind;
        QString reason;
        bool showsSwitch;
        std::optional<QString> notice;
        bool savedWordsLine;
    };
    const Case cases[] = {
        {"available, on, ok", true, true, Kind::ok, {}, true, std::nullopt, false},
        {"available, off, recovered",
         true,
         false,
         Kind::recoveredFromMalformed,
         {},
         true,
         LearnedWordsCopy::recoveredNoticeLearningOff,
         false},
        {"paused with the switch on", false, true, Kind::ok, {}, false, std::nullopt, true},
        {"paused, read-only", false, true, Kind::readOnly, u"unreadable"_s, false,
         LearnedWordsCopy::readOnlyNoticeLearningOff, false},
        {"available, on, partial", true, true, Kind::readOnly, u"malformed-entries"_s, true,
         LearnedWordsCopy::partialNotice, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        settings.setLearnFromCorrections(c.switchOn);
        auto view = card(snapshot(c.kind, c.reason), c.available);
        EXPECT_EQ(view->learnSwitch()->isVisibleTo(view.get()), c.showsSwitch);
        EXPECT_EQ(view->learnSwitch()->isChecked(), c.switchOn);
        EXPECT_EQ(view->statusPill()->isVisibleTo(view.get()), !c.showsSwitch);
        if (!c.showsSwitch) {
            EXPECT_EQ(view->statusPill()->accessibleName(), LearnedWordsCopy::pausedStatusAccessibilityLabel);
        }
        const QStringList shown = shownTexts(*view);
        EXPECT_EQ(shown.contains(LearnedWordsCopy::pausedExplanation), !c.available);
        EXPECT_EQ(shown.contains(LearnedWordsCopy::explanation), c.available);
        if (c.notice) {
            EXPECT_TRUE(shown.contains(*c.notice));
        }
        EXPECT_EQ(shown.contains(LearnedWordsCopy::savedWordsStillWork), c.savedWordsLine);
        EXPECT_EQ(shown.contains(LearnedWordsCopy::manualPath), !c.available);
        // A store that can't be changed disables every change, but shows them.
        const bool changeable = c.kind != Kind::readOnly;
        for (const char* name :
             {"learned-word-edit", "learned-word-remove", "learned-words-allow", "learned-words-clear"})
            EXPECT_EQ(button(*view, QString::fromLatin1(name))->isEnabled(), changeable) << name;
    }
}

TEST_F(LearnedWordsCardTest, TheSwitchWritesTheSettingAndFollowsIt)
{
    auto view = card();
    view->learnSwitch()->click();
    EXPECT_FALSE(settings.learnFromCorrections());
    settings.setLearnFromCorrections(true);
    EXPECT_TRUE(view->learnSwitch()->isChecked());
}

TEST_F(LearnedWordsCardTest, RowsAskTheModelAndNeverTheStoreDirectly)
{
    auto view = card();
    const QString qenta = u"{00000000-0000-0000-0000-000000000001}"_s;
    // Rows: the manual word (no buttons), the edited word, then the learned ones.
    ASSERT_EQ(view->findChildren<HubPillButton*>(u"learned-word-edit"_s).size(), 3);
    EXPECT_EQ(button(*view, u"learned-word-edit"_s, 1)->accessibleName(), u"Edit learned word Qenta"_s);
    EXPECT_EQ(button(*view, u"learned-word-remove"_s, 2)->accessibleName(), u"Remove learned word Brakkenfeld"_s);

    button(*view, u"learned-word-edit"_s, 1)->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    HubField* editor = view->editor();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->text(), u"Qenta"_s);
    EXPECT_EQ(editor->accessibleName(), u"Edit learned word Qenta"_s);
    HubPillButton* save = button(*view, u"learned-word-save"_s);
    // Typing keeps the editor (and its caret); Save follows what the store would take.
    editor->selectAll();
    QTest::keyClicks(editor, u"   "_s);
    EXPECT_EQ(view->editor(), editor);
    EXPECT_FALSE(save->isEnabled());
    QTest::keyClicks(editor, u"Kwenta "_s);
    EXPECT_TRUE(save->isEnabled());
    QTest::keyClick(editor, Qt::Key_Return);
    EXPECT_TRUE(calls.log.isEmpty()) << "Return saves nothing";
    save->click();
    EXPECT_EQ(calls.log, QStringList{u"edit %1 Kwenta"_s.arg(qenta)});
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(view->editor());

    button(*view, u"learned-word-remove"_s, 1)->click();
    button(*view, u"learned-words-allow"_s, 1)->click();
    EXPECT_EQ(calls.log.mid(1),
              (QStringList{u"remove "_s + qenta,
                           u"allow quarterly-planning-brakkenfeld-nembrook-analytics-roadmap-review"_s}));
    EXPECT_EQ(button(*view, u"learned-words-allow"_s, 1)->accessibleName(),
              u"Allow learning quarterly-planning-brakkenfeld-nembrook-analytics-roadmap-review again"_s);
}

TEST_F(LearnedWordsCardTest, ClearingAsksFirstAndOnlyTheDestructiveButtonClears)
{
    auto view = card();
    for (const bool confirm : {false, true}) {
        button(*view, u"learned-words-clear"_s)->click();
        QMessageBox* alert = view->clearAlert();
        ASSERT_TRUE(alert);
        EXPECT_EQ(alert->windowTitle(), u"Clear learned words"_s);
        EXPECT_EQ(alert->text(), u"Remove every learned word? Words you added or edited yourself stay."_s);
        for (QAbstractButton* choice : alert->buttons())
            if ((alert->buttonRole(choice) == QMessageBox::DestructiveRole) == confirm)
                choice->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(view->clearAlert());
        EXPECT_EQ(calls.log, confirm ? QStringList{u"clear"_s} : QStringList{});
    }
}

TEST_F(LearnedWordsCardTest, FilterAndWhatEachListShows)
{
    // Only edited words, no learned one: nothing to clear.
    LearnedTermStore::Snapshot edited = snapshot();
    edited.terms = {term(2, u"Orvalis"_s, P::edited)};
    auto view = card(edited);
    EXPECT_FALSE(button(*view, u"learned-words-clear"_s));
    EXPECT_TRUE(shownTexts(*view).contains(u"Edit manual words in the list above."_s));

    view->filterPicker()->segmentButtons().value(2)->click();
    EXPECT_EQ(model->filter(), DictionaryListModel::Filter::learned);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    const QStringList shown = shownTexts(*view);
    EXPECT_FALSE(shown.contains(u"Edit manual words in the list above."_s));
    EXPECT_TRUE(shown.contains(u"No auto-added words yet."_s));
    EXPECT_FALSE(shown.contains(u"Lorvik"_s));
}

TEST_F(LearnedWordsCardTest, TheSectionKeepsItsModelAndFollowsTheManualWords)
{
    settings.setDictionaryText(u"Lorvik"_s);
    LearnedWordsSection section(settings, nullptr);
    DictionaryListModel* first = &section.model();
    EXPECT_EQ(first->rows().size(), 1u);
    settings.setDictionaryText(u"Lorvik\nNembrook"_s);
    EXPECT_EQ(&section.model(), first);
    EXPECT_EQ(section.model().rows().size(), 2u);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shownTexts(section.card()).contains(u"Nembrook"_s));
}

TEST_F(LearnedWordsCardTest, Looks)
{
    {
        auto view = card();
        expectSnapshot(*view, u"learned-words-card"_s);
    }
    {
        auto view = card(snapshot(Kind::readOnly, u"malformed-entries"_s), false);
        expectSnapshot(*view, u"learned-words-card-paused"_s);
    }
    {
        auto view = card();
        model->beginEdit(model->rows()[2]);
        // No caret in the picture: it blinks.
        view->editor()->clearFocus();
        expectSnapshot(*view, u"learned-words-card-editing"_s);
    }
}
