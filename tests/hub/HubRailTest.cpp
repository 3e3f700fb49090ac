// The older rail: its status line as a table, rows and the status line
// following and setting the routing state's tab, the footer's update
// button, and the rail with the older chip and key cap drawn at 2x.
#include "hub/rail/HubRail.h"
#include "hub/rail/PortalControllerStatus.h"
#include "navigation/UIState.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubChip.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/Keycap.h"
#include "ui/tokens/Hub.h"

#include "support/Snapshot.h"
#include "ui/type/FontLoader.h"

#include "HubFixture.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The older design's page behind the views, in the look being drawn.
class Page final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), Hub::pageFill().resolve(this)); }
};

}

using Phase = DictationController::Phase;
using R = DictationReadiness;

TEST(HubRailTest, StatusLineFollowsThePhaseThenTheReadiness)
{
    struct Case {
        Phase phase;
        R readiness;
        int background;
        QString title;
        bool green;
    };
    for (const Case& c : {Case{Phase::recording, R::permissions, 0, u"Listening"_s, true},
                          Case{Phase::finishing, R::ready, 0, u"Transcribing"_s, true},
                          Case{Phase::processing, R::setup, 0, u"Finishing your text"_s, true},
                          Case{Phase::idle, R::permissions, 0, u"Permission needed"_s, false},
                          Case{Phase::idle, R::shortcut, 0, u"Shortcut needs attention"_s, false},
                          Case{Phase::idle, R::setup, 0, u"Setup incomplete"_s, false},
                          Case{Phase::idle, R::connection, 2, u"Connection unavailable"_s, false},
                          Case{Phase::idle, R::ready, 0, u"Ready"_s, true},
                          Case{Phase::idle, R::ready, 1, u"Ready \u00b7 finishing previous"_s, true}}) {
        EXPECT_EQ(HubRail::statusTitle(c.phase, c.readiness, c.background), c.title);
        EXPECT_EQ(HubRail::statusIsGreen(c.phase, c.readiness), c.green) << c.title.toStdString();
    }
}

TEST(HubRailTest, RowsAndTheStatusLineSetTheTabOnlyWhenItChanges)
{
    HubFixture fixture;
    PortalControllerStatus status{nullptr};
    HubContext context = fixture.context();
    HubRail rail(context, status);
    const auto row = [&](int index) { return rail.rows().at(index); };
    ASSERT_EQ(rail.rows().size(), 4) << "every page, Preferences included";

    fixture.ui.setTab(SettingsTab::cleanup);
    EXPECT_TRUE(row(3)->isChecked()) << "a settings tab selects Preferences";
    const qint64 before = fixture.ui.requestCount();
    row(3)->click();
    EXPECT_EQ(fixture.ui.requestCount(), before);
    EXPECT_TRUE(row(3)->isChecked());
    row(1)->click();
    EXPECT_EQ(fixture.ui.tab(), SettingsTab::history);
    EXPECT_TRUE(row(1)->isChecked());
    EXPECT_FALSE(row(3)->isChecked());

    rail.statusButton()->click();
    EXPECT_EQ(fixture.ui.tab(), SettingsTab::home);
    fixture.ui.setTab(SettingsTab::setup);
    rail.statusButton()->click();
    EXPECT_EQ(fixture.ui.tab(), SettingsTab::setup) << "setup already shows home";
}

TEST(HubRailTest, TheFooterShowsTheVersionOrARestartThatSaysWhyItWaits)
{
    HubFixture fixture;
    PortalControllerStatus status{nullptr};
    HubContext context = fixture.context();
    context.installedVersion = u"1.4.0"_s;
    UpdaterSnapshot updater;
    context.updater = [&] { return updater; };
    HubRail rail(context, status);
    EXPECT_TRUE(rail.restartButton()->isHidden());
    EXPECT_FALSE(rail.versionLine()->isHidden());
    EXPECT_EQ(rail.versionLine()->text(), u"Version 1.4.0"_s);

    updater.updateReady = true;
    updater.canRestartToUpdate = false;
    updater.actionUnavailableReason = u"Finish this dictation first"_s;
    rail.refresh();
    EXPECT_FALSE(rail.restartButton()->isHidden());
    EXPECT_FALSE(rail.restartButton()->isEnabled());
    EXPECT_EQ(rail.restartButton()->toolTip(), u"Finish this dictation first"_s);
    EXPECT_TRUE(rail.versionLine()->isHidden());
}

TEST(HubRailTest, OlderDesignDrawnAt2x)
{
    FontLoader::registerBundledFonts();
    HubFixture fixture;
    PortalControllerStatus status{nullptr};
    HubContext context = fixture.context();
    context.installedVersion = u"1.4.0"_s;
    Page scene;
    scene.resize(420, 520);
    auto* layout = new QHBoxLayout(&scene);
    auto* rail = new HubRail(context, status);
    rail->setReadiness(DictationReadiness::ready);
    layout->addWidget(rail);
    auto* side = new QVBoxLayout;
    side->addWidget(new HubChip(u"Add a word"_s, u"plus"_s));
    side->addWidget(new HubChip(u"Review"_s));
    side->addWidget(new Keycap(u"Ctrl"_s));
    side->addWidget(new Keycap(u"V"_s));
    side->addStretch(1);
    layout->addLayout(side);
    EXPECT_EQ(side->itemAt(2)->widget()->accessibleName(), u"Ctrl key"_s);
    for (Appearance look : {Appearance::light, Appearance::dark}) {
        const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(scene, look), u"hub"_s, u"older-rail"_s + suffix));
    }
}
