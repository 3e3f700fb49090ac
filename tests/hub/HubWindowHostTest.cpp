// How the shell routes the main window: the first route makes it on the
// asked page, a reopen keeps what was open, and only a route that moved the
// window (or brought it back on screen) ends the other activity; a refused
// route ends nothing.
#include "hub/window/HubWindowHost.h"
#include "hub/window/HubMainWindow.h"
#include "hub/window/PortalModalStack.h"

#include "HubFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct Host {
    HubFixture fixture;
    HubWindowHost host{fixture.context(), nullptr};
    int ended = 0;
    int presented = 0;

    Host()
    {
        host.endOtherActivity = [this] { ++ended; };
        host.presented = [this] { ++presented; };
    }
    const PortalNavigation& navigation() const { return host.modal().navigation(); }
};

}

TEST(HubWindowHostTest, EachRouteEndsTheOtherActivityOnlyWhenItMovedTheWindow)
{
    Host test;
    EXPECT_FALSE(test.host.window());
    test.host.showPage(HubPage::history);
    ASSERT_TRUE(test.host.window());
    EXPECT_TRUE(test.host.isShown());
    EXPECT_EQ(test.navigation().page, HubPage::history);
    EXPECT_EQ(test.ended, 1) << "the window was not on screen";

    struct Step {
        const char* name;
        std::function<void(HubWindowHost&)> route;
        HubPage page;
        bool settingsOpen;
        int ended;
    };
    const Step steps[] = {
        {"the same page again", [](HubWindowHost& host) { host.showPage(HubPage::history); }, HubPage::history, false,
         1},
        {"another page", [](HubWindowHost& host) { host.show(SettingsTab::home); }, HubPage::home, false, 2},
        {"the settings dialog", [](HubWindowHost& host) { host.showSettings(SettingsSection::about); }, HubPage::home,
         true, 3},
        {"the same section", [](HubWindowHost& host) { host.showSettings(SettingsSection::about); }, HubPage::home,
         true, 3},
        {"another section", [](HubWindowHost& host) { host.showSettings(SettingsSection::privacy); }, HubPage::home,
         true, 4},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.route(test.host);
        EXPECT_EQ(test.navigation().page, step.page);
        EXPECT_EQ(test.navigation().settingsOpen(), step.settingsOpen);
        EXPECT_EQ(test.ended, step.ended);
    }
    EXPECT_EQ(test.presented, 1 + int(std::size(steps)));
}

TEST(HubWindowHostTest, ReopenShowsHomeFirstThenWhatWasLeftOpen)
{
    Host test;
    test.host.reopen();
    EXPECT_EQ(test.navigation().page, HubPage::home);
    EXPECT_FALSE(test.navigation().settingsOpen());

    test.host.showPage(HubPage::history);
    test.host.showSettings(SettingsSection::privacy);
    test.host.window()->close();
    EXPECT_FALSE(test.host.isShown());
    const int ended = test.ended;
    test.host.reopen();
    EXPECT_TRUE(test.host.isShown());
    EXPECT_TRUE(test.navigation().settingsOpen()) << "an open settings dialog stays open";
    EXPECT_EQ(test.navigation().page, HubPage::history);
    EXPECT_EQ(test.navigation().section, SettingsSection::privacy);
    EXPECT_EQ(test.ended, ended + 1) << "coming back on screen ends the other activity";
}

TEST(HubWindowHostTest, ARefusedRouteEndsNothing)
{
    bool draft = true;
    Host test;
    test.host.show(SettingsTab::home);
    test.host.modal().hasDrafts = [&] { return draft; };
    test.host.modal().presentSheet(u"word-sheet"_s, new QWidget);
    const int ended = test.ended;
    test.host.showPage(HubPage::history);
    EXPECT_EQ(test.navigation().page, HubPage::home) << "the unsaved draft holds the page";
    EXPECT_TRUE(test.host.modal().alert());
    EXPECT_EQ(test.ended, ended);
}

TEST(HubWindowHostTest, ClosingOnlyHidesAndIsReported)
{
    Host test;
    int closed = 0;
    QObject::connect(&test.host, &HubWindowHost::closed, [&] { ++closed; });
    test.host.show(SettingsTab::history);
    HubMainWindow* window = test.host.window();
    window->close();
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(test.host.isShown());
    test.host.show(SettingsTab::home);
    EXPECT_EQ(test.host.window(), window) << "the same window comes back";
}
