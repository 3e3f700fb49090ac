// The fn double- and triple-press recognisers: windows are inclusive at their
// ends, a held press never counts, and a gesture is used at most once.
#include "trigger/FnMeetingGesture.h"
#include "trigger/FnTranslationGesture.h"

#include <gtest/gtest.h>

using namespace std::chrono_literals;

namespace {
constexpr Clock::Duration hold = 350ms;
constexpr Clock::Duration t0 = 100s;
}

TEST(FnTranslationGesture, ArmsOnlyForAShortFnTapFollowedInTime)
{
    struct Case {
        const char* name;
        TriggerKey firstKey;
        bool enabled;
        Clock::Duration tapLength;
        TriggerKey secondKey;
        Clock::Duration gap; // second press after the first release
        bool translates;
    };
    const Case cases[] = {
        {"a quick double press", TriggerKey::fn, true, 100ms, TriggerKey::fn, 200ms, true},
        {"exactly at the interval", TriggerKey::fn, true, 100ms, TriggerKey::fn, 400ms, true},
        {"just late", TriggerKey::fn, true, 100ms, TriggerKey::fn, 401ms, false},
        {"first press held to the threshold", TriggerKey::fn, true, 350ms, TriggerKey::fn, 100ms, false},
        {"preference off", TriggerKey::fn, false, 100ms, TriggerKey::fn, 100ms, false},
        {"another trigger first", TriggerKey::rightOption, true, 100ms, TriggerKey::fn, 100ms, false},
        {"another trigger second", TriggerKey::fn, true, 100ms, TriggerKey::rightOption, 100ms, false},
        {"press stamped before the release", TriggerKey::fn, true, 100ms, TriggerKey::fn, -1ms, false},
    };
    for (const Case& c : cases) {
        FnTranslationGesture gesture;
        gesture.beginIdlePress(c.firstKey, t0, c.enabled);
        gesture.releaseFirstTap(c.firstKey, t0 + c.tapLength, hold);
        EXPECT_EQ(gesture.consumeSecondPress(c.secondKey, t0 + c.tapLength + c.gap, true), c.translates) << c.name;
        EXPECT_FALSE(gesture.firstDown || gesture.firstRelease) << c.name << ": a gesture is used once";
    }
}

TEST(FnTranslationGesture, AResetOrASecondReleaseEndsTheGesture)
{
    FnTranslationGesture gesture;
    gesture.beginIdlePress(TriggerKey::fn, t0, true);
    gesture.releaseFirstTap(TriggerKey::fn, t0 + 50ms, hold);
    gesture.releaseFirstTap(TriggerKey::fn, t0 + 60ms, hold); // a release without a press in between
    EXPECT_FALSE(gesture.consumeSecondPress(TriggerKey::fn, t0 + 100ms, true));

    gesture.beginIdlePress(TriggerKey::fn, t0, true);
    gesture.releaseFirstTap(TriggerKey::fn, t0 + 50ms, hold);
    gesture.reset();
    EXPECT_FALSE(gesture.consumeSecondPress(TriggerKey::fn, t0 + 100ms, true));
}

TEST(FnMeetingGesture, ThreeShortPressesReachTheThirdDown)
{
    using Kind = FnMeetingGesture::Step::Kind;
    struct Case {
        const char* name;
        Clock::Duration secondGap;
        Clock::Duration thirdGap;
        Clock::Duration pressLength;
        Kind reached;
    };
    const Case cases[] = {
        {"in time", 300ms, 200ms, 100ms, Kind::thirdDown},
        {"both windows at their ends", 400ms, 250ms, 100ms, Kind::thirdDown},
        {"second press late", 401ms, 100ms, 100ms, Kind::firstUp},
        {"third press late", 100ms, 251ms, 100ms, Kind::secondUp},
        {"a press held to the threshold", 100ms, 100ms, 350ms, Kind::idle},
    };
    for (const Case& c : cases) {
        FnMeetingGesture gesture;
        Clock::Duration t = t0;
        gesture.begin(t);
        gesture.release(t += c.pressLength, hold);
        if (gesture.secondDown(t += c.secondGap)) {
            gesture.release(t += c.pressLength, hold);
            gesture.thirdDown(t += c.thirdGap);
        }
        EXPECT_EQ(gesture.step().kind, c.reached) << c.name;
        EXPECT_EQ(gesture.isPending(), c.reached != Kind::idle) << c.name;
    }
}

TEST(FnMeetingGesture, TheThirdPressStaysUntilHeldTooLong)
{
    FnMeetingGesture gesture;
    gesture.begin(t0);
    gesture.release(t0 + 50ms, hold);
    ASSERT_TRUE(gesture.secondDown(t0 + 100ms));
    gesture.release(t0 + 150ms, hold);
    ASSERT_TRUE(gesture.thirdDown(t0 + 200ms));
    EXPECT_TRUE(gesture.isThirdDown());
    EXPECT_EQ(gesture.release(t0 + 300ms, hold),
              (FnMeetingGesture::Step{FnMeetingGesture::Step::Kind::thirdDown, t0 + 200ms}));
    EXPECT_FALSE(gesture.thirdDown(t0 + 310ms)) << "only from the second release";
    EXPECT_EQ(gesture.release(t0 + 200ms + hold, hold).kind, FnMeetingGesture::Step::Kind::idle);
    EXPECT_FALSE(gesture.secondDown(t0 + 400ms)) << "no step moves from idle";
}
