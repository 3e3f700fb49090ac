#pragma once
// The secret-service tests talk to the private gnome-keyring-daemon that
// scripts/test starts on its private session bus (VORLENTIC_TEST_KEYRING=1).
// Under scripts/test without it they fail, saying why; run by hand they skip
// instead of touching the user's own keyring.
#include <QtGlobal>
#include <gtest/gtest.h>

// A macro because GTEST_SKIP and FAIL must return from the test body itself.
#define REQUIRE_TEST_SECRET_SERVICE()                                                                                  \
    if (qEnvironmentVariable("VORLENTIC_TEST_KEYRING") != QLatin1String("1")) {                                        \
        if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == QLatin1String("1"))                                      \
            FAIL() << "scripts/test did not provide its private Secret Service (VORLENTIC_TEST_KEYRING is not 1): "    \
                      "scripts/start-test-keyring must start gnome-keyring-daemon";                                    \
        GTEST_SKIP() << "VORLENTIC_TEST_KEYRING is not set: scripts/test starts a private gnome-keyring-daemon; run "  \
                        "the tests through it";                                                                        \
    }
