// Which window opens first.
#include "app/LaunchRouting.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Kind = LaunchWindow::Kind;

TEST(LaunchRoutingTest, TheFirstMatchingRuleDecides)
{
    const auto options = [](bool simulate, bool mock, bool ui, std::optional<QString> show) {
        AppLaunchOptions o;
        o.simulate = simulate;
        o.mock = mock;
        o.uiTesting = ui;
        o.showAtLaunch = std::move(show);
        return o;
    };
    const LaunchRouting::Facts ready{true, true, true, true};
    const LaunchRouting::Facts fresh{false, false, false, false};
    LaunchRouting::Facts noKeys = ready;
    noKeys.hasAnyKeys = false;
    const struct {
        const char* name;
        AppLaunchOptions options;
        LaunchRouting::Facts facts;
        LaunchWindow expected;
    } cases[] = {
        {"ui test", options(false, false, true, {}), ready, {Kind::mainWindow, SettingsTab::dictation}},
        {"ui test with --show",
         options(false, false, true, u"history"_s),
         ready,
         {Kind::mainWindow, SettingsTab::history}},
        {"--show none before setup", options(false, false, false, u"none"_s), fresh, {Kind::none}},
        {"--show onboarding after setup", options(false, false, false, u"onboarding"_s), ready, {Kind::onboarding}},
        {"--show in the wrong case",
         options(false, false, false, u"History"_s),
         ready,
         {Kind::mainWindow, SettingsTab::home}},
        {"setup not done", options(false, false, false, {}), fresh, {Kind::onboarding}},
        {"simulation before setup", options(true, false, false, {}), fresh, {Kind::none}},
        {"mock with a permission missing", options(false, true, false, {}), {true, false, true, true}, {Kind::none}},
        {"ready", options(false, false, false, {}), ready, {Kind::none}},
        {"no usable connection", options(false, false, false, {}), noKeys, {Kind::mainWindow, SettingsTab::setup}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LaunchRouting::decide(c.options, c.facts), c.expected) << c.name;
}

TEST(LaunchRoutingTest, LaunchOptionsAreReadFromTheArguments)
{
    const auto read
        = AppLaunchOptions::read({u"vorlentic"_s, u"--mock"_s, u"--show"_s, u"none"_s, u"--show"_s, u"home"_s},
                                 {u"vorlentic"_s, u"--ui-test"_s});
    EXPECT_TRUE(read.mock);
    EXPECT_FALSE(read.simulate);
    EXPECT_TRUE(read.uiTesting);
    EXPECT_EQ(read.showAtLaunch, u"none"_s);
    EXPECT_FALSE(read.realApp());

    const auto last = AppLaunchOptions::read({u"vorlentic"_s, u"--simulate"_s, u"--show"_s}, {u"vorlentic"_s});
    EXPECT_TRUE(last.simulate);
    EXPECT_FALSE(last.showAtLaunch);
}
