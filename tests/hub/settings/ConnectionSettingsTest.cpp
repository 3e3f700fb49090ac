// The connection settings as drawn: which catalogue controls each choice
// shows, what the switches write, and the three layouts drawn off-screen at
// 2x, light and dark, against stored references.
#include "ConnectionSettingsFixture.h"

#include "hub/settings/SettingsDrawnControls.h"
#include "hub/settings/connection/AccountCard.h"
#include "hub/settings/connection/ConnectionCardBody.h"
#include "hub/settings/connection/ConnectionSectionBody.h"
#include "product/L10n.h"
#include "ui/controls/PillSegmented.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalSwitch.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/hub/HubSwitch.h"
#include "ui/type/FontLoader.h"

#include "../ContentSnapshot.h"
#include "support/Snapshot.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using C = SettingsControl;

std::set<SettingsControl> drawnBy(ConnectionSettings& view)
{
    view.resize(640, 900);
    view.adjustSize();
    return SettingsDrawnControls::drawn(&view);
}


}

TEST(ConnectionSettingsTest, TheSettingsPageDrawsTheControlsOfTheChosenConnection)
{
    struct Case {
        const char* name;
        ServiceDistributionMode mode;
        bool usesAccount;
        bool usesHosted;
        CleanupModel model;
        std::optional<QString> email;
        std::set<SettingsControl> expected;
    };
    const Case cases[] = {
        {"account, signed out",
         ServiceDistributionMode::personal,
         true,
         false,
         CleanupModel::automatic,
         std::nullopt,
         {C::accountCard, C::accountSignIn, C::accountDataFlow, C::personalProviderKeys}},
        {"account, signed in",
         ServiceDistributionMode::personal,
         true,
         false,
         CleanupModel::automatic,
         u"ada@example.com"_s,
         {C::accountCard, C::accountSignIn, C::accountSignOut, C::accountDataFlow, C::personalProviderKeys}},
        {"own keys without the free service",
         ServiceDistributionMode::personal,
         false,
         false,
         CleanupModel::automatic,
         std::nullopt,
         {C::personalProviderKeys, C::ownKeyIntro, C::textModel, C::textModelAutoHelp, C::openAIKey, C::vynKey}},
        {"own keys, Claude",
         ServiceDistributionMode::hosted,
         false,
         false,
         CleanupModel::sonnet5,
         std::nullopt,
         {C::personalProviderKeys, C::hostedChoice, C::textModel, C::openAIKey, C::otherProviderKeys, C::vynKey}},
        {"free service",
         ServiceDistributionMode::hosted,
         false,
         true,
         CleanupModel::automatic,
         std::nullopt,
         {C::personalProviderKeys, C::hostedChoice, C::hostedStatus}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ConnectionSettingsFixture fixture(c.mode);
        fixture.settings.setUsesTalvenoraAccount(c.usesAccount);
        fixture.settings.setUsesHostedService(c.usesHosted);
        fixture.settings.setCleanupModel(c.model);
        ConnectionSettings view(fixture.services(c.email), true, ConnectionLayout::settingsSection);
        EXPECT_EQ(drawnBy(view), c.expected);
    }
}

TEST(ConnectionSettingsTest, ChoicesWriteTheSettingsAndRedrawAtOnce)
{
    ConnectionSettingsFixture fixture(ServiceDistributionMode::hosted);
    fixture.settings.setUsesTalvenoraAccount(true);
    fixture.settings.setUsesHostedService(false);
    fixture.settings.setSttEngine(STTEngine::assemblyAI);
    ConnectionSettings view(fixture.services(), true, ConnectionLayout::settingsSection);
    auto* body = view.findChild<ConnectionSectionBody*>();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(drawnBy(view).contains(C::accountCard));

    body->personalKeysSwitch()->click();
    EXPECT_FALSE(fixture.settings.usesTalvenoraAccount());
    EXPECT_FALSE(drawnBy(view).contains(C::accountCard));
    // The AssemblyAI engine needs its own key beside the OpenAI one.
    ASSERT_NE(body->keyField(u"assemblyai"_s), nullptr);
    EXPECT_TRUE(body->keyField(u"assemblyai"_s)->isVisibleTo(&view));
    EXPECT_FALSE(body->keyField(u"anthropic"_s)->isVisibleTo(&view));

    body->hostedChoice()->segmentButtons().at(0)->click();
    EXPECT_TRUE(fixture.settings.usesHostedService());
    EXPECT_FALSE(body->keyField(u"openai"_s)->isVisibleTo(&view));
    EXPECT_TRUE(drawnBy(view).contains(C::hostedStatus));
}

TEST(ConnectionSettingsTest, TheOnboardingCardFollowsTheAccountAndTheChoice)
{
    ConnectionSettingsFixture fixture;
    fixture.settings.setUsesTalvenoraAccount(true);
    {
        ConnectionSettings onboarding(fixture.services(), false, ConnectionLayout::card);
        auto* card = onboarding.findChild<ConnectionCardBody*>();
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->advancedToggle(), nullptr);
        EXPECT_EQ(card->accountButton()->text(), u"Sign in / create account"_s);
        EXPECT_FALSE(card->signOutButton()->isVisibleTo(&onboarding));
        EXPECT_FALSE(card->messageText()->isVisibleTo(&onboarding));
    }
    ConnectionServices services = fixture.services(u"ada@example.com"_s);
    services.uiTesting = true;
    services.pendingSignInCode = u"ABCDEFGHIJKLMNOP"_s;
    ConnectionSettings fixtureCard(services, true, ConnectionLayout::card);
    auto* card = fixtureCard.findChild<ConnectionCardBody*>();
    EXPECT_EQ(card->accountButton()->text(), u"Switch account"_s);
    EXPECT_TRUE(card->signOutButton()->isVisibleTo(&fixtureCard));
    // The waiting sign-in shows from the first frame; its code never does.
    EXPECT_EQ(card->messageText()->text(), u"Finish signing in in your browser."_s);
    ASSERT_NE(card->advancedToggle(), nullptr);
    card->advancedToggle()->click();
    card->personalKeysSwitch()->click();
    EXPECT_FALSE(fixture.settings.usesTalvenoraAccount());
    EXPECT_FALSE(card->accountButton()->isVisibleTo(&fixtureCard));
    EXPECT_TRUE(card->keyField(u"openai"_s)->isVisibleTo(&fixtureCard));
}

TEST(ConnectionSettingsTest, LayoutSnapshots)
{
    // Before any text is measured.
    FontLoader::registerBundledFonts();
    L10n::use(L10n::resourcesRoot(), u"en"_s);
    {
        ConnectionSettingsFixture fixture;
        fixture.settings.setUsesTalvenoraAccount(true);
        ConnectionSettings view(fixture.services(), false, ConnectionLayout::card);
        expectContentSnapshot(view, 460, u"connection-card-account"_s);
    }
    {
        ConnectionSettingsFixture fixture(ServiceDistributionMode::hosted);
        fixture.settings.setUsesTalvenoraAccount(false);
        fixture.settings.setUsesHostedService(false);
        fixture.settings.setCleanupModel(CleanupModel::automatic);
        ConnectionSettings view(fixture.services(), true, ConnectionLayout::card);
        expectContentSnapshot(view, 460, u"connection-card-own-keys"_s);
    }
    {
        ConnectionSettingsFixture fixture;
        fixture.settings.setUsesTalvenoraAccount(true);
        ConnectionSettings view(fixture.services(u"ada@example.com"_s), true, ConnectionLayout::settingsSection);
        expectContentSnapshot(view, 560, u"connection-section-account"_s);
    }
    {
        ConnectionSettingsFixture fixture(ServiceDistributionMode::hosted);
        fixture.settings.setUsesTalvenoraAccount(false);
        fixture.settings.setUsesHostedService(true);
        ConnectionSettings view(fixture.services(), true, ConnectionLayout::settingsSection);
        expectContentSnapshot(view, 560, u"connection-section-free-service"_s);
    }
    {
        ConnectionSettingsFixture fixture;
        fixture.settings.setUsesTalvenoraAccount(true);
        ConnectionSettings view(fixture.services(), true, ConnectionLayout::meetingSignIn);
        expectContentSnapshot(view, 420, u"connection-meeting-sign-in"_s);
    }
}
