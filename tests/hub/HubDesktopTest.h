#pragma once
// A main-window test on the private desktop, driven by real key presses
// through the X server as the user types them. Include it last: Xlib's
// macros would clash with Qt's headers.
#include <QString>
#include <gtest/gtest.h>
#include <initializer_list>
#include <iterator>

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

struct HubDesktopTest : ::testing::Test {
    Display* user = nullptr;

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == QStringLiteral("1"))
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts";
        }
        user = XOpenDisplay(qgetenv("VORLENTIC_TEST_DISPLAY").constData());
        ASSERT_TRUE(user);
    }
    void TearDown() override
    {
        if (user)
            XCloseDisplay(user);
    }

    // The keys pressed in order and let go in reverse.
    void chord(std::initializer_list<KeySym> keys)
    {
        for (KeySym key : keys)
            XTestFakeKeyEvent(user, XKeysymToKeycode(user, key), True, CurrentTime);
        for (auto key = std::rbegin(keys); key != std::rend(keys); ++key)
            XTestFakeKeyEvent(user, XKeysymToKeycode(user, *key), False, CurrentTime);
        XSync(user, False);
    }
};
