// Without an X server or an accessibility bus every seam says so at once,
// through its own channel, and never hangs.
#include "core/shared/SharedInstances.h"
#include "platform/Accessibility.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/Workspace.h"
#include "platform/linux/AtspiAccessibility.h"

#include <QElapsedTimer>
#include <gtest/gtest.h>

TEST(NoDesktop, SeamsReportAClearErrorQuickly)
{
    if (!qEnvironmentVariableIsEmpty("VORLENTIC_TEST_DISPLAY"))
        GTEST_SKIP() << "a private desktop is running; this checks the seams without one";
    QElapsedTimer timer;
    timer.start();
    AtspiAccessibility ax;
    EXPECT_FALSE(ax.isAvailable());
    EXPECT_FALSE(ax.unavailableReason().isEmpty());
    EXPECT_EQ(ax.read(AccessibilityElement(QStringLiteral(":1.1"), QStringLiteral("/x")), u"AXRole").status,
              AccessibilityStatus::apiDisabled);
    EXPECT_FALSE(Workspace::shared().frontmostApplication());
    QString failure;
    EXPECT_FALSE(SyntheticKeyboard::shared().postPaste(std::nullopt, &failure));
    EXPECT_EQ(failure, QStringLiteral("DISPLAY is not set"));
    EXPECT_LT(timer.elapsed(), 3000);
    SharedInstances::resetAll();
}
