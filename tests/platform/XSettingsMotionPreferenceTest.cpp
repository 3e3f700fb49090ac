// The desktop's animation switch followed through its XSETTINGS manager on
// the private display: one that starts, changes the switch and goes away.
#include "platform/linux/XSettingsMotionPreference.h"
#include "support/ScopedEnvironmentVariable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

// Last: the X11 headers define macros (None, Bool, Status) that Qt's own use.
#include "support/TestXSettingsManager.h"

namespace {

struct XSettingsMotionPreferenceTest : ::testing::Test {
    std::unique_ptr<ScopedEnvironmentVariable> display;

    void SetUp() override
    {
        const QByteArray privateDisplay = qgetenv("VORLENTIC_TEST_DISPLAY");
        if (privateDisplay.isEmpty()) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1")
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts";
        }
        display = std::make_unique<ScopedEnvironmentVariable>("DISPLAY", privateDisplay);
    }

    // Waits for the preference to report `reduced`, or fails.
    static void expectChange(XSettingsMotionPreference& preference, QSignalSpy& changes, bool reduced)
    {
        if (changes.isEmpty()) {
            ASSERT_TRUE(changes.wait(10000)) << "no change to " << reduced;
        }
        ASSERT_EQ(changes.size(), 1);
        EXPECT_EQ(changes.takeFirst().at(0).toBool(), reduced);
        EXPECT_EQ(preference.reduced(), reduced);
    }
};

}

TEST_F(XSettingsMotionPreferenceTest, FollowsAManagerThatStartsChangesAndEnds)
{
    XSettingsMotionPreference preference;
    QSignalSpy changes(&preference, &MotionPreference::reducedChanged);
    EXPECT_FALSE(preference.reduced()) << "no manager says nothing";

    TestXSettingsManager manager;
    ASSERT_TRUE(manager.connected());
    ASSERT_TRUE(manager.start(TestXSettingsManager::animations(false)));
    expectChange(preference, changes, true);

    manager.publish(TestXSettingsManager::animations(true, 2));
    expectChange(preference, changes, false);
    manager.publish(TestXSettingsManager::animations(false, 3));
    expectChange(preference, changes, true);

    // Settings without the switch say nothing either.
    XSettingsBytes unrelated(false, 4);
    unrelated.integer("Net/CursorBlink", 1);
    manager.publish(unrelated);
    expectChange(preference, changes, false);
    manager.publish(TestXSettingsManager::animations(false, 5));
    expectChange(preference, changes, true);

    manager.stop();
    expectChange(preference, changes, false);
}

TEST_F(XSettingsMotionPreferenceTest, ReadsAManagerAlreadyRunning)
{
    TestXSettingsManager manager;
    ASSERT_TRUE(manager.connected());
    ASSERT_TRUE(manager.start(TestXSettingsManager::animations(false)));
    XSettingsMotionPreference preference;
    EXPECT_TRUE(preference.reduced());
}
