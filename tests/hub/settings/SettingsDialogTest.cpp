// The dialog follows the window's modal stack: a section is built afresh on
// each visit while Account, once shown, stays alive out of sight; a close
// refused for the Account page's unsaved text returns to it; a route's anchor
// scrolls its own section once and is then cleared.
#include "hub/settings/SettingsDialog.h"
#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/SettingsSectionPage.h"
#include "hub/window/PortalModalStack.h"
#include "navigation/PreferencesAnchor.h"

#include "support/EventLoopPump.h"

#include "../HubFixture.h"

#include <QScrollBar>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct SettingsDialogFollows : ::testing::Test {
    HubFixture fixture{2};
    PortalModalStack modal;
    bool drafts = false;

    SettingsDialogFollows()
    {
        modal.hasDrafts = [this] { return drafts; };
    }
    void open(SettingsSection section, std::optional<QString> anchor = {})
    {
        modal.go(PortalDestination::settings(section, std::move(anchor)), PortalCloseReason::route);
    }
};

}

TEST_F(SettingsDialogFollows, AccountStaysAliveAndARefusedCloseReturnsToIt)
{
    open(SettingsSection::general);
    SettingsDialog dialog(fixture.context(), modal);
    EXPECT_FALSE(dialog.accountPage()) << "General does not build Account";
    QPointer<SettingsSectionPage> general = dialog.currentPage();

    modal.select(SettingsSection::account);
    SettingsSectionPage* account = dialog.accountPage();
    ASSERT_TRUE(account);
    EXPECT_EQ(dialog.currentPage(), account);

    modal.select(SettingsSection::privacy);
    EXPECT_EQ(dialog.accountPage(), account) << "Account stays mounted";
    EXPECT_TRUE(account->isHidden());
    EXPECT_FALSE(account->isEnabled());
    EXPECT_TRUE(SettingsDrawnControls::drawn(&dialog).count(SettingsControl::saveHistory));
    EXPECT_FALSE(SettingsDrawnControls::drawn(&dialog).count(SettingsControl::accountCard));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(general.isNull()) << "a left section is not kept";

    // Unsaved text on the Account page: the close is refused and Account comes back.
    SettingsDrawnControls::setDraftPending(account->sectionView(), true);
    drafts = true;
    EXPECT_TRUE(modal.requestCloseTop(PortalCloseReason::closeButton));
    EXPECT_TRUE(modal.navigation().settingsOpen());
    EXPECT_EQ(modal.navigation().section, SettingsSection::account);
    EXPECT_FALSE(account->isHidden());

    // Without a draft on Account, a refusal elsewhere leaves the section as it is.
    modal.dismissFinishEditsAlert();
    SettingsDrawnControls::setDraftPending(account->sectionView(), false);
    modal.select(SettingsSection::about);
    modal.requestCloseTop(PortalCloseReason::closeButton);
    EXPECT_EQ(modal.navigation().section, SettingsSection::about);
}

TEST_F(SettingsDialogFollows, ArrowMovesClampAtTheEnds)
{
    open(SettingsSection::account);
    SettingsDialog dialog(fixture.context(), modal);
    EXPECT_TRUE(dialog.accountPage()) << "opening on Account mounts it";
    EXPECT_TRUE(dialog.move(-1));
    EXPECT_EQ(modal.navigation().section, SettingsSection::account);
    EXPECT_TRUE(dialog.move(2));
    EXPECT_EQ(modal.navigation().section, SettingsSection::dictation);
    EXPECT_TRUE(dialog.move(10));
    EXPECT_EQ(modal.navigation().section, SettingsSection::about);
    EXPECT_TRUE(dialog.move(1));
    EXPECT_EQ(modal.navigation().section, SettingsSection::about);
}

TEST_F(SettingsDialogFollows, AnAnchorScrollsItsSectionOnceAndIsCleared)
{
    open(SettingsSection::general);
    SettingsDialog dialog(fixture.context(), modal);
    dialog.resize(940, 300);
    open(SettingsSection::translation, PreferencesAnchor::translation);
    EXPECT_EQ(modal.navigation().section, SettingsSection::translation);
    ASSERT_TRUE(pumpUntil([&] { return !modal.navigation().anchor; })) << "the anchor was never consumed";

    // An anchor no section owns is neither scrolled to nor cleared.
    open(SettingsSection::privacy, u"nowhere"_s);
    EXPECT_TRUE(drainMainQueue());
    EXPECT_EQ(modal.navigation().anchor, u"nowhere"_s);
}
