// The desktop's animation switch reaches the application's windows: an
// XSETTINGS manager of the test's own on the private display turns motion
// off and on, and a view without a choice of its own follows it.
#include "app/DesktopMotionLink.h"
#include "platform/linux/XSettingsMotionPreference.h"
#include "ui/environment/DesktopMotion.h"
#include "ui/environment/PortalEnvironment.h"

#include <QSignalSpy>
#include <QWidget>
#include <gtest/gtest.h>

// Last: the X11 headers define macros (None, Bool, Status) that Qt's own use.
#include "support/TestXSettingsManager.h"

TEST(DesktopMotionLinkTest, WindowsFollowTheDesktopsAnimationSwitch)
{
    if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
        if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == u"1")
            FAIL() << "scripts/test started no private display";
        GTEST_SKIP() << "needs the private desktop scripts/test starts";
    }
    TestXSettingsManager manager;
    ASSERT_TRUE(manager.connected());
    ASSERT_TRUE(manager.start(TestXSettingsManager::animations(false)));
    XSettingsMotionPreference desktop;
    DesktopMotionLink::follow(desktop, DesktopMotion::shared());

    QWidget window;
    QWidget* view = new QWidget(&window);
    EXPECT_TRUE(PortalEnvironment::of(view).reducesMotion()) << "read at start";

    QSignalSpy changes(&DesktopMotion::shared(), &DesktopMotion::reducedChanged);
    manager.publish(TestXSettingsManager::animations(true, 2));
    ASSERT_TRUE(changes.wait(10000));
    EXPECT_FALSE(PortalEnvironment::of(view).reducesMotion()) << "followed while running";
}
