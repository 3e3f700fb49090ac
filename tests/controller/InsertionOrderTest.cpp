#include "controller/delivery/InsertionOrder.h"

#include <gtest/gtest.h>

TEST(InsertionOrderTest, TheLastTypedSequenceOnlyGrows)
{
    InsertionOrder order;
    order.noteInsertion(42, 5);
    order.noteInsertion(42, 3);
    EXPECT_EQ(order.lastTyped(42), 5);
    EXPECT_EQ(order.lastTyped(7), 0);
    EXPECT_TRUE(order.isOvertaken(4, 42));
    EXPECT_FALSE(order.isOvertaken(5, 42));
    EXPECT_FALSE(order.isOvertaken(4, std::nullopt));
    EXPECT_FALSE(order.isOvertaken(1, 7));
}

TEST(InsertionOrderTest, OvertakenDictationsHoldBackOnlyTheirOwnApplicationUntilSomethingLaterIsTypedThere)
{
    InsertionOrder order;
    const InsertionOrder::Earlier other{1, 7, false, false};
    const InsertionOrder::Earlier overtakenSame{2, 42, true, false};
    const InsertionOrder::Earlier overtakenOther{3, 9, true, false};
    const std::vector<InsertionOrder::Earlier> unsettled{other, overtakenSame, overtakenOther};

    auto sequences = [](const std::vector<InsertionOrder::Earlier>& jobs) {
        std::vector<int> result;
        for (const auto& job : jobs)
            result.push_back(job.sequence);
        return result;
    };
    // Not overtaken, another application: still waited for.
    EXPECT_EQ(sequences(order.toWaitFor(unsettled, 42)), (std::vector<int>{1, 2}));
    EXPECT_EQ(sequences(order.toWaitFor(unsettled, std::nullopt)), (std::vector<int>{1}));
    // Once a later dictation was typed into 42, the overtaken one no longer holds it back.
    order.noteInsertion(42, 4);
    EXPECT_EQ(sequences(order.toWaitFor(unsettled, 42)), (std::vector<int>{1}));
}
