// The wall-clock summary of one dictation for its success line.
#include "controller/timing/SessionTimings.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SessionTimingsTest, SummaryNamesEveryIntervalAndDashesTheMissingOnes)
{
    const QDateTime down = QDateTime::fromMSecsSinceEpoch(1'700'000'000'000, Qt::UTC);
    SessionTimings complete{down,
                            down.addMSecs(42),
                            down.addMSecs(610),
                            down.addMSecs(1830),
                            down.addMSecs(2210),
                            down.addMSecs(2750),
                            down.addMSecs(2845)};
    EXPECT_EQ(complete.summary(),
              u"hold=1830ms audioStart=42ms firstPartial=610ms release\u2192transcript=380ms cleanup=540ms "
              u"insert=95ms release\u2192typed=1015ms"_s);
    EXPECT_EQ(complete.releaseToTypedMs(), 1015);

    // Cancelled before the release.
    SessionTimings cancelled{down,         down.addMSecs(42), std::nullopt, std::nullopt,
                             std::nullopt, std::nullopt,      std::nullopt};
    EXPECT_EQ(cancelled.summary(),
              u"hold=\u2013 audioStart=42ms firstPartial=\u2013 release\u2192transcript=\u2013 cleanup=\u2013 "
              u"insert=\u2013 release\u2192typed=\u2013"_s);
    EXPECT_EQ(cancelled.releaseToTypedMs(), 0);
}
