// Server event times on the uptime clock.
#include "platform/linux/X11ServerTime.h"

#include <gtest/gtest.h>

namespace {
constexpr quint64 ms = 1000000;
}

TEST(X11ServerTime, KeepsTheLeastDelayedOffsetAndCountsWraps)
{
    X11ServerTime time;
    // Server time 1000 arrives at uptime 5020 ms; 2000 arrives 5 ms late.
    EXPECT_EQ(time.toUptimeNs(1000, 5020 * ms), 5020 * ms);
    EXPECT_EQ(time.toUptimeNs(2000, 6025 * ms), 6020 * ms);
    // A quicker delivery narrows the offset for every later event.
    EXPECT_EQ(time.toUptimeNs(3000, 7010 * ms), 7010 * ms);
    EXPECT_EQ(time.toUptimeNs(3500, 7600 * ms), 7510 * ms);
    // An event that was overtaken keeps its own, earlier time.
    EXPECT_EQ(time.toUptimeNs(3400, 7601 * ms), 7410 * ms);

    // The 32-bit counter starts over: times keep growing.
    X11ServerTime wrapping;
    const quint32 nearEnd = 0xFFFFFF00u;
    EXPECT_EQ(wrapping.toUptimeNs(nearEnd, 100000 * ms), 100000 * ms);
    EXPECT_EQ(wrapping.toUptimeNs(0x100, 100512 * ms), 100512 * ms);
    EXPECT_EQ(wrapping.toUptimeNs(nearEnd + 0x10, 100513 * ms), 100016 * ms);
    EXPECT_EQ(wrapping.toUptimeNs(0x200, 100768 * ms), 100768 * ms);
}
