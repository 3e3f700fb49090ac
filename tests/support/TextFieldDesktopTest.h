#pragma once
// A fixture for tests on the private desktop scripts/test starts: the live
// platform seams and the text-field test application, in front with its
// accessibility tree. Skips when run by hand without that desktop; fails
// under scripts/test when it is missing.
#include "core/shared/SharedInstances.h"
#include "insertion/InsertionPlatform.h"
#include "platform/Accessibility.h"
#include "platform/Workspace.h"
#include "support/EventLoopPump.h"
#include "support/TextFieldTargetProcess.h"

#include <gtest/gtest.h>

class TextFieldDesktopTest : public ::testing::Test {
protected:
    std::unique_ptr<TextFieldTargetProcess> target;
    InsertionPlatform platform;

    void SetUp() override
    {
        using namespace std::chrono_literals;
        if (qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY")) {
            if (qEnvironmentVariable("VORLENTIC_TEST_DESKTOP") == QStringLiteral("1"))
                FAIL() << "scripts/test started no private display";
            GTEST_SKIP() << "needs the private desktop scripts/test starts (Xvfb, session bus, accessibility bus)";
        }
        platform = InsertionPlatform::live();
        ASSERT_TRUE(platform.accessibility->isAvailable()) << "the accessibility bus cannot be reached";
        target = std::make_unique<TextFieldTargetProcess>();
        QString failure;
        ASSERT_TRUE(target->start(QStringLiteral(VORLENTIC_TEXT_FIELD_TARGET), &failure)) << failure.toStdString();
        ASSERT_TRUE(pumpUntil(
            [&] {
                const auto front = platform.workspace->frontmostApplication();
                return front && front->processIdentifier == target->pid()
                    && platform.accessibility->applicationElement(target->pid());
            },
            10s))
            << "the test application never came to the front with an accessibility tree";
    }

    void TearDown() override
    {
        target.reset();
        SharedInstances::resetAll();
    }
};
