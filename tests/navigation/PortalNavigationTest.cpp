// The main window's navigation state machine and its close guard, driven by
// tables of starting states, moves and expected results.
#include "navigation/PortalNavigation.h"
#include "navigation/PreferencesAnchor.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Outcome = PortalNavigation::Outcome;
using Overlay = PortalNavigation::Overlay;
using Decision = PortalCloseGuard::Decision;

PortalNavigation with(HubPage page, QList<Overlay> overlays, SettingsSection section = SettingsSection::general)
{
    PortalNavigation navigation(page);
    navigation.overlays = std::move(overlays);
    navigation.section = section;
    return navigation;
}

const Overlay dialog = Overlay::settings();
const Overlay sheet = Overlay::sheetOf(u"word-sheet"_s);

}

TEST(PortalNavigationTest, GoFollowsTheGuardForEveryShape)
{
    struct Case {
        const char* name;
        PortalNavigation start;
        PortalDestination destination;
        bool drafts;
        bool signIn;
        Outcome outcome;
        HubPage page;
        QList<Overlay> overlays;
        SettingsSection section;
    };
    const auto history = PortalDestination::page(HubPage::history);
    const Case cases[] = {
        {"same page, bare",
         with(HubPage::history, {}),
         history,
         false,
         false,
         Outcome::unchanged(),
         HubPage::history,
         {},
         SettingsSection::general},
        {"other page, bare",
         with(HubPage::home, {}),
         history,
         true,
         true,
         Outcome::applied(),
         HubPage::history,
         {},
         SettingsSection::general},
        {"sheet closes first",
         with(HubPage::history, {sheet}),
         history,
         false,
         false,
         Outcome::applied(),
         HubPage::history,
         {},
         SettingsSection::general},
        {"drafts refuse over a sheet",
         with(HubPage::home, {sheet}),
         history,
         true,
         false,
         Outcome::refused(Decision::finishEditsAlert),
         HubPage::home,
         {sheet},
         SettingsSection::general},
        {"drafts win over sign-in",
         with(HubPage::home, {dialog}),
         history,
         true,
         true,
         Outcome::refused(Decision::finishEditsAlert),
         HubPage::home,
         {dialog},
         SettingsSection::general},
        {"sign-in holds the dialog",
         with(HubPage::home, {dialog}),
         history,
         false,
         true,
         Outcome::refused(Decision::signInAlert),
         HubPage::home,
         {dialog},
         SettingsSection::general},
        {"sign-in does not hold sheets",
         with(HubPage::home, {sheet}),
         history,
         false,
         true,
         Outcome::applied(),
         HubPage::history,
         {},
         SettingsSection::general},
        {"preferences opens at the last section",
         with(HubPage::home, {}, SettingsSection::privacy),
         PortalDestination::page(HubPage::preferences),
         false,
         false,
         Outcome::applied(),
         HubPage::home,
         {dialog},
         SettingsSection::privacy},
        {"settings over a sheet with drafts",
         with(HubPage::home, {sheet}),
         PortalDestination::settings(SettingsSection::about),
         true,
         false,
         Outcome::refused(Decision::finishEditsAlert),
         HubPage::home,
         {sheet},
         SettingsSection::general},
        {"settings replaces sheets without drafts",
         with(HubPage::home, {sheet}),
         PortalDestination::settings(SettingsSection::about),
         false,
         false,
         Outcome::applied(),
         HubPage::home,
         {dialog},
         SettingsSection::about},
        {"settings keeps sheets above an open dialog",
         with(HubPage::home, {dialog, sheet}),
         PortalDestination::settings(SettingsSection::about),
         true,
         true,
         Outcome::applied(),
         HubPage::home,
         {dialog, sheet},
         SettingsSection::about},
        {"the anchor names the section",
         with(HubPage::home, {}),
         PortalDestination::settings(std::nullopt, PreferencesAnchor::connection),
         false,
         false,
         Outcome::applied(),
         HubPage::home,
         {dialog},
         SettingsSection::account},
    };
    for (const Case& test : cases) {
        PortalNavigation navigation = test.start;
        EXPECT_EQ(navigation.go(test.destination, PortalCloseReason::route, test.drafts, test.signIn), test.outcome)
            << test.name;
        EXPECT_EQ(navigation.page, test.page) << test.name;
        EXPECT_EQ(navigation.overlays, test.overlays) << test.name;
        EXPECT_EQ(navigation.section, test.section) << test.name;
    }
}

TEST(PortalNavigationTest, CloseTopClosesOnlyTheTopUnlessGuarded)
{
    struct Case {
        const char* name;
        QList<Overlay> overlays;
        bool drafts;
        bool signIn;
        Outcome outcome;
        QList<Overlay> after;
        bool pending;
    };
    const Case cases[] = {
        {"nothing open", {}, true, true, Outcome::unchanged(), {}, false},
        {"sheet with drafts",
         {dialog, sheet},
         true,
         false,
         Outcome::refused(Decision::finishEditsAlert),
         {dialog, sheet},
         false},
        {"sheet during sign-in", {dialog, sheet}, false, true, Outcome::applied(), {dialog}, false},
        {"dialog during sign-in", {dialog}, false, true, Outcome::refused(Decision::signInAlert), {dialog}, true},
        {"dialog with drafts and sign-in",
         {dialog},
         true,
         true,
         Outcome::refused(Decision::finishEditsAlert),
         {dialog},
         false},
        {"dialog", {dialog}, false, false, Outcome::applied(), {}, false},
    };
    for (const Case& test : cases) {
        PortalNavigation navigation = with(HubPage::home, test.overlays);
        navigation.anchor = u"preferences-connection"_s;
        EXPECT_EQ(navigation.closeTop(PortalCloseReason::escape, test.drafts, test.signIn), test.outcome) << test.name;
        EXPECT_EQ(navigation.overlays, test.after) << test.name;
        EXPECT_EQ(navigation.pending.has_value(), test.pending) << test.name;
        if (test.after.isEmpty() && !test.overlays.isEmpty()) {
            EXPECT_FALSE(navigation.anchor) << test.name;
        }
    }
}

TEST(PortalNavigationTest, TheSignInAnswerFinishesOrForgetsTheHeldMove)
{
    PortalNavigation navigation = with(HubPage::home, {dialog, sheet});
    navigation.closeTop(PortalCloseReason::escape, false, true); // the sheet closes at once
    const auto toHistory = PortalDestination::page(HubPage::history);
    ASSERT_EQ(navigation.go(toHistory, PortalCloseReason::pageShortcut, false, true),
              Outcome::refused(Decision::signInAlert));

    PortalNavigation kept = navigation;
    EXPECT_EQ(kept.resolveSignIn(false), Outcome::unchanged());
    EXPECT_EQ(kept.overlays, QList<Overlay>{dialog});
    EXPECT_FALSE(kept.pending);

    EXPECT_EQ(navigation.resolveSignIn(true), Outcome::applied());
    EXPECT_EQ(navigation.page, HubPage::history);
    EXPECT_TRUE(navigation.overlays.isEmpty());
    EXPECT_EQ(navigation.resolveSignIn(true), Outcome::unchanged()) << "nothing is held any more";

    // A held close of the dialog keeps the sheets that lie elsewhere.
    PortalNavigation held = with(HubPage::dictionary, {dialog});
    held.closeTop(PortalCloseReason::closeButton, false, true);
    held.overlays.append(sheet);
    EXPECT_EQ(held.resolveSignIn(true), Outcome::applied());
    EXPECT_EQ(held.overlays, QList<Overlay>{sheet});
    EXPECT_EQ(held.page, HubPage::dictionary);
}

TEST(PortalNavigationTest, SheetsAnchorsAndReopen)
{
    PortalNavigation navigation(HubPage::preferences);
    EXPECT_EQ(navigation.page, HubPage::home);
    EXPECT_EQ(navigation.presentSheet(u"word-sheet"_s), Outcome::applied());
    EXPECT_EQ(navigation.presentSheet(u"word-sheet"_s), Outcome::unchanged());
    EXPECT_EQ(navigation.dismissSheet(u"other"_s), Outcome::unchanged());
    EXPECT_EQ(navigation.reopen(), Outcome::unchanged()) << "a sheet stays and no alert is raised";
    EXPECT_EQ(navigation.dismissSheet(u"word-sheet"_s), Outcome::applied());

    const auto connection = PortalDestination::settings(std::nullopt, PreferencesAnchor::connection);
    navigation.go(connection, PortalCloseReason::route, false, false);
    EXPECT_EQ(navigation.go(connection, PortalCloseReason::route, false, false), Outcome::applied());
    EXPECT_EQ(navigation.anchorRequest, 2);
    EXPECT_EQ(navigation.overlays, QList<Overlay>{dialog});
    navigation.select(SettingsSection::privacy);
    EXPECT_FALSE(navigation.anchor);

    PortalNavigation away = with(HubPage::dictionary, {});
    EXPECT_EQ(away.reopen(), Outcome::applied());
    EXPECT_EQ(away.page, HubPage::home);
}

TEST(PortalNavigationTest, OnlyARealChangeEndsOtherActivity)
{
    PortalNavigation before = with(HubPage::home, {dialog}, SettingsSection::account);
    PortalNavigation anchorOnly = before;
    anchorOnly.anchor = u"preferences-connection"_s;
    anchorOnly.anchorRequest = 4;
    PortalNavigation otherSection = before;
    otherSection.section = SettingsSection::privacy;

    EXPECT_FALSE(PortalNavigation::routeEndsOtherActivity(Outcome::applied(), before, anchorOnly, true));
    EXPECT_TRUE(PortalNavigation::routeEndsOtherActivity(Outcome::applied(), before, otherSection, true));
    EXPECT_FALSE(PortalNavigation::routeEndsOtherActivity(Outcome::unchanged(), before, otherSection, true));
    EXPECT_TRUE(PortalNavigation::routeEndsOtherActivity(std::nullopt, before, before, false));
    EXPECT_FALSE(
        PortalNavigation::routeEndsOtherActivity(Outcome::refused(Decision::signInAlert), before, otherSection, false));
}
