// The main window drawn off-screen at 2x, light and dark, in fixed states,
// against stored reference images: the home page and the history page.
#include "hub/window/PortalView.h"

#include "support/Snapshot.h"
#include "ui/type/FontLoader.h"

#include "HubFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Scene {
    HubFixture fixture;
    std::unique_ptr<PortalView> view;

    Scene(int items, HubPage page, PortalPreviewState preview)
        : fixture(items)
    {
        FontLoader::registerBundledFonts();
        HubContext context = fixture.context();
        context.preview = preview;
        context.connectionConfigured = [] { return true; };
        view = std::make_unique<PortalView>(context, nullptr, false, 0.0);
        view->resize(1040, 720);
        fixture.ui.showPage(page);
    }

    void expectMatches(const QString& name)
    {
        for (Appearance look : {Appearance::light, Appearance::dark}) {
            const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
            EXPECT_TRUE(Snapshot::matches(Snapshot::render(*view, look), u"hub"_s, name + suffix));
        }
    }
};

}

TEST(PortalViewSnapshotTest, HomeReadyWithRecentDictations)
{
    PortalPreviewState preview;
    preview.readiness = DictationReadiness::ready;
    preview.learningAvailable = true;
    Scene scene(12, HubPage::home, preview);
    scene.expectMatches(u"home-ready"_s);
}

TEST(PortalViewSnapshotTest, HomeWithBannersAndNothingSaved)
{
    PortalPreviewState preview;
    preview.readiness = DictationReadiness::setup;
    preview.providerNotice = std::optional(u"The speech service did not answer."_s);
    preview.recoveryCount = 2;
    preview.installedCopies = InstalledCopiesReport{
        {u"/usr/bin/vorlentic"_s, u"1.1.22"_s},
        RunningCopyLocation::applications,
        {{u"/home/synthetic/.local/bin/vorlentic"_s, u"1.1.13"_s}},
    };
    Scene scene(0, HubPage::home, preview);
    scene.expectMatches(u"home-banners"_s);
}

TEST(PortalViewSnapshotTest, HistoryOfManyDays)
{
    PortalPreviewState preview;
    preview.readiness = DictationReadiness::ready;
    Scene scene(500, HubPage::history, preview);
    scene.expectMatches(u"history"_s);
}

TEST(PortalViewSnapshotTest, HistoryEmpty)
{
    PortalPreviewState preview;
    preview.readiness = DictationReadiness::ready;
    Scene scene(0, HubPage::history, preview);
    scene.expectMatches(u"history-empty"_s);
}
