// The waits before typing, on the virtual clock.
#include "controller/delivery/DeliveryWaits.h"

#include "core/async/CancellationSource.h"
#include "core/time/VirtualClock.h"

#include "support/TaskProbe.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
struct WaitFixture : ::testing::Test {
    VirtualClock clock;
    CancellationSource cancel;
    bool owned = true;

    DeliveryWaits::Owner owner()
    {
        return {[this] { return owned; }, cancel.token()};
    }

    // Moves time in small steps until the wait ends; how long it took.
    template <typename Probe>
    Clock::Duration runUntilDone(const Probe& wait, Clock::Duration limit = 30s)
    {
        const Clock::Duration start = clock.uptime();
        while (!wait->done && clock.uptime() - start < limit)
            clock.advance(1ms);
        return clock.uptime() - start;
    }
};
}

TEST_F(WaitFixture, TheTurnWaitsForEarlierDictationsAndShowsWhyOnlyMeanwhile)
{
    std::vector<InsertionOrder::Earlier> earlier{{1, 42, false, false}};
    QList<bool> shown;
    DeliveryWaits::Turn turn{[&] { return earlier; }, [] { return 2; }, [&](bool on) { shown.append(on); }};

    auto idle = probe(DeliveryWaits::waitForTurn(
        clock, owner(),
        {[] { return std::vector<InsertionOrder::Earlier>(); }, [] { return 1; }, [&](bool on) { shown.append(on); }}));
    EXPECT_TRUE(idle->done) << "nothing to wait for returns at once";
    EXPECT_TRUE(shown.isEmpty());

    auto wait = probe(DeliveryWaits::waitForTurn(clock, owner(), turn));
    clock.advance(2s);
    EXPECT_FALSE(wait->done) << "an earlier dictation that is not recovering is waited for without limit";
    EXPECT_EQ(shown, QList<bool>{true});
    earlier.clear();
    EXPECT_LE(runUntilDone(wait), 10ms);
    EXPECT_EQ(shown, (QList<bool>{true, false}));
}

TEST_F(WaitFixture, TheTurnGivesUpOnDictationsThatKeepRecoveringFor8SecondsInARow)
{
    std::vector<InsertionOrder::Earlier> earlier{{1, 42, false, true}, {2, 9, false, true}};
    DeliveryWaits::Turn turn{[&] { return earlier; }, [] { return 3; }, [](bool) {}};
    auto wait = probe(DeliveryWaits::waitForTurn(clock, owner(), turn));
    clock.advance(5s);
    earlier[1].recovering = false; // one pass with a dictation that is not recovering starts the count again
    clock.advance(20ms);
    earlier[1].recovering = true;
    clock.advance(7900ms);
    EXPECT_FALSE(wait->done);
    const Clock::Duration rest = runUntilDone(wait);
    EXPECT_GE(clock.uptime(), 5s + 20ms + 8s);
    EXPECT_LE(rest, 200ms);
}

TEST_F(WaitFixture, ACancelledDictationStopsWaitingWithinOnePoll)
{
    std::vector<InsertionOrder::Earlier> earlier{{1, 42, false, false}};
    QList<bool> shown;
    auto wait = probe(DeliveryWaits::waitForTurn(
        clock, owner(), {[&] { return earlier; }, [] { return 2; }, [&](bool on) { shown.append(on); }}));
    clock.advance(1s);
    cancel.cancel();
    EXPECT_LE(runUntilDone(wait), 10ms);
    EXPECT_EQ(shown, (QList<bool>{true, false}));

    owned = true;
    auto modifiers = probe(DeliveryWaits::waitForModifierRelease(
        clock, {[this] { return owned; }, {}}, [] { return true; }, [] { return true; }));
    clock.advance(5s);
    EXPECT_FALSE(modifiers->done);
    owned = false; // a new generation
    EXPECT_LE(runUntilDone(modifiers), 20ms);
}

TEST_F(WaitFixture, ThePasteWaitFollowsTheRemainingTimeAndEndsAfterThreeSeconds)
{
    Clock::Duration remaining = 0s;
    auto none = probe(DeliveryWaits::waitForPasteToSettle(clock, owner(), [&] { return remaining; }));
    EXPECT_TRUE(none->done);

    const Clock::Duration settledAt = 400ms;
    auto settling = probe(DeliveryWaits::waitForPasteToSettle(
        clock, owner(), [&] { return std::max(settledAt - clock.uptime(), Clock::Duration::zero()); }));
    EXPECT_EQ(runUntilDone(settling), 400ms);

    const Clock::Duration start = clock.uptime();
    auto stuck = probe(DeliveryWaits::waitForPasteToSettle(clock, owner(), [] { return Clock::Duration(1h); }));
    runUntilDone(stuck);
    EXPECT_GE(clock.uptime() - start, 3s);
    EXPECT_LE(clock.uptime() - start, 3s + 50ms);
}

TEST_F(WaitFixture, HeldModifiersDelayTypingForASecondUnlessANewerDictationRecords)
{
    auto released = probe(DeliveryWaits::waitForModifierRelease(
        clock, owner(), [] { return false; }, [] { return false; }));
    EXPECT_TRUE(released->done);

    auto held = probe(DeliveryWaits::waitForModifierRelease(
        clock, owner(), [] { return true; }, [] { return false; }));
    const Clock::Duration waited = runUntilDone(held);
    EXPECT_GE(waited, 1s);
    EXPECT_LE(waited, 1s + 20ms);

    bool keysDown = true;
    auto recording = probe(DeliveryWaits::waitForModifierRelease(
        clock, owner(), [&] { return keysDown; }, [] { return true; }));
    clock.advance(10s);
    EXPECT_FALSE(recording->done) << "no limit while the user records a newer dictation";
    keysDown = false;
    EXPECT_LE(runUntilDone(recording), 20ms);
}
