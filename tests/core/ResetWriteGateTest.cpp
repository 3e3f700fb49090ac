#include "core/store/ResetWriteGate.h"
#include "core/error/CancellationError.h"

#include <gtest/gtest.h>
#include <stdexcept>

TEST(ResetWriteGateTest, WritesRunUntilTheResetAndNeverAfter)
{
    ResetWriteGate gate;
    int writes = 0;
    gate.write([&] { ++writes; });
    EXPECT_THROW(gate.write([] { throw std::runtime_error("refused"); }), std::runtime_error);
    EXPECT_FALSE(gate.isResetting());

    // The reset's own failure still leaves the gate closed.
    EXPECT_THROW(gate.reset([] { throw std::runtime_error("clear failed"); }), std::runtime_error);
    EXPECT_TRUE(gate.isResetting());
    EXPECT_THROW(gate.write([&] { ++writes; }), CancellationError);
    EXPECT_EQ(writes, 1);
}
