// The main window's routing state: each ask is one numbered request.
#include "navigation/UIState.h"
#include "navigation/PortalRoute.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Go = PortalRouteRequest::Go;

Go go(const UIState& state)
{
    return std::get<Go>(state.routeRequest()->kind);
}

// A modal stack as the window has one: handles each id once.
struct OnceHandler {
    qint64 last = 0;
    std::optional<int> handle(const PortalRouteRequest& request)
    {
        if (request.id <= last)
            return std::nullopt;
        last = request.id;
        return 1;
    }
};

}

TEST(UIStateTest, TabsAnchorsAndPagesBecomeOneRequestEach)
{
    UIState state;
    EXPECT_EQ(state.tab(), SettingsTab::setup);
    EXPECT_FALSE(state.routeRequest());

    state.open(SettingsTab::history);
    state.open(SettingsTab::history);
    EXPECT_EQ(state.routeRequest()->id, 2);
    EXPECT_EQ(go(state), (Go{PortalDestination::page(HubPage::history), PortalCloseReason::route}));

    // The advanced tab scrolls to the connection settings; applying the
    // request uses the anchor up, a request seen again changes nothing.
    state.open(SettingsTab::advanced);
    EXPECT_EQ(state.scrollTarget(), u"preferences-connection"_s);
    EXPECT_EQ(go(state).destination,
              PortalDestination::settings(SettingsSection::account, u"preferences-connection"_s));
    OnceHandler modal;
    const PortalRouteRequest request = *state.routeRequest();
    EXPECT_TRUE(state.apply(request, modal));
    EXPECT_FALSE(state.scrollTarget());
    state.setScrollTarget(u"kept"_s);
    EXPECT_FALSE(state.apply(request, modal));
    EXPECT_EQ(state.scrollTarget(), u"kept"_s);

    // show issues exactly one request and uses the anchor up.
    const qint64 before = state.requestCount();
    EXPECT_EQ(state.show(SettingsTab::advanced, PortalCloseReason::escape),
              PortalDestination::settings(SettingsSection::account, u"preferences-connection"_s));
    EXPECT_EQ(state.requestCount(), before + 1);
    EXPECT_FALSE(state.scrollTarget());
    state.setScrollTarget(u"preferences-translation"_s);
    EXPECT_EQ(state.show(SettingsTab::dictation, PortalCloseReason::route),
              PortalDestination::settings(SettingsSection::translation, u"preferences-translation"_s));

    state.showPage(HubPage::history, PortalCloseReason::pageShortcut);
    EXPECT_EQ(state.tab(), SettingsTab::history);
    EXPECT_EQ(go(state), (Go{PortalDestination::page(HubPage::history), PortalCloseReason::pageShortcut}));
    state.showPage(HubPage::preferences, PortalCloseReason::pageShortcut);
    EXPECT_EQ(state.tab(), SettingsTab::history);
    EXPECT_EQ(go(state), (Go{PortalDestination::settings(std::nullopt), PortalCloseReason::route}));

    state.reopen();
    EXPECT_TRUE(std::holds_alternative<PortalRouteRequest::Reopen>(state.routeRequest()->kind));
}

TEST(UIStateTest, TabsMapToPagesAndSections)
{
    const struct {
        SettingsTab tab;
        std::optional<QString> anchor;
        PortalDestination expected;
    } cases[] = {
        {SettingsTab::setup, u"preferences-translation"_s, PortalDestination::page(HubPage::home)},
        {SettingsTab::advanced, {}, PortalDestination::settings(SettingsSection::account, u"preferences-connection"_s)},
        {SettingsTab::advanced, u"preferences-translation"_s,
         PortalDestination::settings(SettingsSection::translation, u"preferences-translation"_s)},
        {SettingsTab::cleanup, u"elsewhere"_s, PortalDestination::settings(SettingsSection::dictation)},
        {SettingsTab::dictionary, {}, PortalDestination::page(HubPage::dictionary)},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PortalRoute::destination(c.tab, c.anchor), c.expected) << rawValue(c.tab).toStdString();
    EXPECT_EQ(HubPages::forTab(SettingsTab::advanced), HubPage::preferences);
    EXPECT_EQ(tab(HubPage::preferences), SettingsTab::dictation);
    EXPECT_FALSE(SettingsSections::section(u""_s));
    EXPECT_EQ(fromRaw<SettingsTab>(u"History"), std::nullopt);
}
