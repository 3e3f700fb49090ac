#include "cleanup/rules/CleanupLayoutServices.h"
#include "layout/LayoutServices.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(CleanupLayoutServicesTest, LayoutSeesTheCleanupRulesOnceInstalled)
{
    const QString text = u"Send it to jane@example.com today."_s;
    EXPECT_TRUE(LayoutServices::proseWithoutLiterals(text) == text);
    CleanupLayoutServices::install();
    const auto& services = LayoutServices::shared();
    EXPECT_FALSE(services.literalRanges(text).empty());
    EXPECT_NE(LayoutServices::proseWithoutLiterals(text), text);
    EXPECT_TRUE(services.isClosing(u"Thanks!"_s));
    EXPECT_FALSE(services.isClosing(u"The meeting moved to Tuesday."_s));
}
