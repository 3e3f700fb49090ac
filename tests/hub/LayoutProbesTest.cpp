// The main window's views report where they were laid out to a probes
// collector in their environment: the dictionary's title actions, filters and
// chips, the history page's title actions, the settings dialog with its
// navigation and rows, and a sheet. The layout checks read these frames.
#include "hub/pages/dictionary/DictionaryPortalPage.h"
#include "hub/window/PortalView.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"

#include "HubFixture.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ProbedView {
    HubFixture fixture;
    std::shared_ptr<PortalLayoutProbes> probes = std::make_shared<PortalLayoutProbes>();
    PortalView view{fixture.context(), nullptr, false, 0.0};

    ProbedView()
    {
        PortalEnvironment environment = PortalEnvironment::of(&view);
        environment.probes = probes;
        PortalEnvironment::set(&view, environment);
        view.resize(1040, 720);
        view.show();
    }

    PortalLayoutProbe probe(const QString& identifier)
    {
        QCoreApplication::processEvents();
        const auto found = probes->find(identifier);
        if (!found) {
            ADD_FAILURE() << "no probe " << identifier.toStdString();
            return {};
        }
        return *found;
    }
};

}

TEST(LayoutProbesTest, PagesReportTheirTitleActionsFiltersAndChips)
{
    ProbedView scene;
    scene.fixture.settings.setDictionaryText(u"Lorvik\nQenta"_s);
    scene.fixture.ui.showPage(HubPage::dictionary);

    const PortalLayoutProbe more = scene.probe(u"dictionary-more"_s);
    const PortalLayoutProbe newWord = scene.probe(u"dictionary-new-word"_s);
    EXPECT_EQ(more.row, u"title-actions"_s);
    EXPECT_LT(more.frame.right(), newWord.frame.left()) << "the menu button comes before New word";
    EXPECT_NEAR(more.frame.center().y(), newWord.frame.center().y(), 1.0);
    EXPECT_EQ(scene.probe(u"dictionary-filters"_s).row, u"filter-pills"_s);
    EXPECT_EQ(scene.probe(u"dictionary-filters-0"_s).container, u"dictionary-filters"_s);

    const PortalLayoutProbe chip = scene.probe(u"chip-manual-lorvik"_s);
    EXPECT_EQ(chip.row, u"chips"_s);
    EXPECT_GT(chip.frame.top(), more.frame.bottom()) << "frames are in window coordinates";
    EXPECT_EQ(scene.probe(u"chip-actions-manual-lorvik"_s).container, u"chip-manual-lorvik"_s);

    scene.fixture.ui.showPage(HubPage::history);
    EXPECT_EQ(scene.probe(u"history-more"_s).row, u"title-actions"_s);
}

TEST(LayoutProbesTest, TheSettingsDialogReportsItsNavigationContentAndRows)
{
    ProbedView scene;
    scene.fixture.ui.openSettings(SettingsSection::general);

    const PortalLayoutProbe dialog = scene.probe(u"settings-dialog"_s);
    const PortalLayoutProbe content = scene.probe(u"settings-dialog-content"_s);
    EXPECT_EQ(content.container, u"settings-dialog"_s);
    EXPECT_TRUE(dialog.frame.contains(content.frame));
    const PortalLayoutProbe nav = scene.probe(u"settings-nav-general"_s);
    EXPECT_EQ(nav.row, u"settings-nav"_s);
    EXPECT_LT(nav.frame.right(), content.frame.left() + 1);

    bool sawRow = false;
    for (const PortalLayoutProbe& probe : scene.probes->all()) {
        if (!probe.identifier.startsWith(u"settings-row-"_s))
            continue;
        sawRow = true;
        EXPECT_EQ(probe.container, u"settings-dialog-content"_s) << probe.identifier.toStdString();
        EXPECT_TRUE(probe.scrollsInContainer);
        ASSERT_TRUE(probe.minWidth);
        EXPECT_GE(*probe.minWidth, 120);
    }
    EXPECT_TRUE(sawRow);
}
