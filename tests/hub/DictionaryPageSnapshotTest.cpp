// The dictionary page drawn off-screen at 2x, light and dark, in the main
// window, against stored reference images: words and rules alone, learned
// and edited words with learning switched off, the empty page, and the word
// sheet over a pasted list.
#include "hub/pages/dictionary/DictionaryPortalPage.h"
#include "hub/pages/dictionary/DictionaryWordField.h"
#include "hub/pages/dictionary/DictionaryWordSheet.h"
#include "hub/window/PortalView.h"

#include "support/Snapshot.h"
#include "ui/type/FontLoader.h"

#include "HubFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

LearnedTermStore::Snapshot learnedSnapshot()
{
    using P = LearnedTermStore::Provenance;
    const auto term = [](int n, const QString& text, P provenance, const QString& day) {
        return LearnedTermStore::Term{.id = QUuid::fromString(u"{00000000-0000-0000-0000-00000000000%1}"_s.arg(n)),
                                      .term = text,
                                      .provenance = provenance,
                                      .created = day,
                                      .updated = day};
    };
    return {.terms = {term(1, u"Qenta"_s, P::learned, u"2026-10-01"_s), term(2, u"Orvalis"_s, P::edited, u"2026-10-02"_s),
                      term(3, u"Brakkenfeld"_s, P::learned, u"2026-10-03"_s)},
            .suppressed = {{.key = u"tamsk"_s, .reason = LearnedTermStore::SuppressionReason::removed, .date = {}}},
            .status = {.kind = LearnedTermStore::Status::Kind::ok, .reason = {}}};
}

struct Scene {
    HubFixture fixture;
    std::unique_ptr<PortalView> view;

    explicit Scene(std::function<DictionaryGridModel*(Settings&)> grid = {}, bool learningAvailable = true)
    {
        FontLoader::registerBundledFonts();
        HubContext context = fixture.context();
        context.preview.learningAvailable = learningAvailable;
        view = std::make_unique<PortalView>(context, nullptr, false, 0.0);
        if (grid) {
            view->setPageFactory(HubPage::dictionary, [grid](const HubContext& context, QWidget* view) -> QWidget* {
                return new DictionaryPortalPage(context, &static_cast<PortalView*>(view)->modal(),
                                                grid(*context.settings));
            });
        }
        view->resize(1040, 720);
        fixture.ui.showPage(HubPage::dictionary);
    }

    DictionaryPortalPage& page() { return *qobject_cast<DictionaryPortalPage*>(view->currentPage()); }

    void expectMatches(const QString& name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        for (Appearance look : {Appearance::light, Appearance::dark}) {
            const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
            EXPECT_TRUE(Snapshot::matches(Snapshot::render(*view, look), u"hub"_s, name + suffix));
        }
    }
};

}

TEST(DictionaryPageSnapshotTest, WordsAndRules)
{
    Scene scene;
    scene.fixture.settings.setDictionaryText(u"Lorvik\nVélour, Kestrafield\nNembrook Analytics"_s);
    scene.fixture.settings.setReplacementsText(u"q b r => QBR\ndesk nimble -> DeskNimble"_s);
    ASSERT_EQ(scene.page().chips().size(), 6);
    scene.expectMatches(u"dictionary-words"_s);
}

TEST(DictionaryPageSnapshotTest, LearnedWordsWithLearningOff)
{
    Scene scene([](Settings& settings) {
        settings.setLearnFromCorrections(false);
        settings.setDictionaryText(u"Lorvik"_s);
        return new DictionaryGridModel(new DictionaryListModel({u"Lorvik"_s}, learnedSnapshot(), {}, true),
                                       {{.id = u"r"_s, .spoken = u"q b r"_s, .written = u"QBR"_s}}, {}, true, true);
    });
    ASSERT_EQ(scene.page().chips().size(), 5);
    scene.expectMatches(u"dictionary-learned"_s);
}

TEST(DictionaryPageSnapshotTest, EmptyWithoutLearning)
{
    Scene scene({}, false);
    scene.expectMatches(u"dictionary-empty"_s);
}

TEST(DictionaryPageSnapshotTest, WordSheetOverAPastedList)
{
    Scene scene;
    scene.fixture.settings.setDictionaryText(u"Lorvik"_s);
    scene.page().openWordSheet(DictionaryWordDraft::adding(u"Qenta, lorvik\nOrvalis"_s, {}, false));
    auto* sheet = scene.view->findChild<DictionaryWordSheet*>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->wordNote(), u"2 new words 1 was already in your dictionary."_s);
    scene.expectMatches(u"dictionary-word-sheet"_s);
}
