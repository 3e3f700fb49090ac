// Onboarding's hold on the trigger key and the proof of the shortcut.
#include "onboarding/OnboardingSession.h"
#include "onboarding/DictationReadiness.h"
#include "trigger/HotkeyEvent.h"

#include <gtest/gtest.h>

namespace {

const TriggerKey fn = TriggerKey::fn;
const TriggerKey other = TriggerKey::rightOption;

// Feeds events and returns which of them onboarding took.
std::vector<bool> feed(OnboardingSession& session, const std::vector<HotkeyEvent>& events)
{
    std::vector<bool> taken;
    for (const auto& event : events)
        taken.push_back(session.handleHotkey(event));
    return taken;
}

}

TEST(OnboardingSessionTest, OnlyAFullPressAndReleaseOfTheCheckedKeyVerifiesIt)
{
    const struct {
        const char* name;
        std::vector<HotkeyEvent> events;
        bool verified;
    } cases[] = {
        {"press and release", {HotkeyEvent::triggerDown(fn), HotkeyEvent::triggerUp(fn)}, true},
        {"stray release", {HotkeyEvent::triggerUp(fn)}, false},
        {"another trigger", {HotkeyEvent::triggerDown(other), HotkeyEvent::triggerUp(other)}, false},
        {"a key in between",
         {HotkeyEvent::triggerDown(fn), HotkeyEvent::otherKeyDown(12), HotkeyEvent::triggerUp(fn)},
         false},
        {"a second trigger in between",
         {HotkeyEvent::triggerDown(fn), HotkeyEvent::triggerDown(other), HotkeyEvent::triggerUp(fn)},
         false},
        {"interrupted, then a full press",
         {HotkeyEvent::triggerDown(fn), HotkeyEvent::monitorInterrupted(), HotkeyEvent::triggerUp(fn),
          HotkeyEvent::triggerDown(fn), HotkeyEvent::triggerUp(fn)},
         true},
    };
    for (const auto& c : cases) {
        OnboardingSession session;
        session.resume();
        session.beginShortcutCheck(fn);
        feed(session, c.events);
        EXPECT_EQ(session.verifiedShortcut().has_value(), c.verified) << c.name;
    }

    // Triggers are taken while active; other keys go on to the controller.
    OnboardingSession session;
    session.resume();
    session.beginShortcutCheck(fn);
    EXPECT_EQ(feed(session, {HotkeyEvent::triggerDown(fn), HotkeyEvent::escape(), HotkeyEvent::triggerUp(fn)}),
              (std::vector<bool>{true, false, true}));
}

TEST(OnboardingSessionTest, EventsReachTheControllerWhenInactiveOrPractising)
{
    const std::vector<HotkeyEvent> press{HotkeyEvent::triggerDown(fn), HotkeyEvent::triggerUp(fn)};
    OnboardingSession session;
    EXPECT_EQ(feed(session, press), (std::vector<bool>{false, false}));
    // An interruption withdraws the proof even while inactive.
    EXPECT_FALSE(session.handleHotkey(HotkeyEvent::monitorInterrupted()));
    EXPECT_EQ(session.shortcutInvalidationGeneration(), 1u);

    // Active, no check: taken, nothing verified.
    session.resume();
    EXPECT_EQ(feed(session, press), (std::vector<bool>{true, true}));
    EXPECT_FALSE(session.verifiedShortcut());

    // Practice needs a proof; then the events reach the controller.
    session.beginPractice();
    EXPECT_FALSE(session.isPracticing());
    session.beginShortcutCheck(fn);
    feed(session, press);
    session.beginPractice();
    EXPECT_TRUE(session.isPracticing());
    EXPECT_EQ(feed(session, press), (std::vector<bool>{false, false}));
    EXPECT_FALSE(session.handleHotkey(HotkeyEvent::monitorInterrupted()));
    EXPECT_FALSE(session.verifiedShortcut());
    EXPECT_EQ(session.shortcutInvalidationGeneration(), 2u);
}

TEST(OnboardingSessionTest, TheProofSurvivesHidingButNotTheEnd)
{
    OnboardingSession session;
    session.resume();
    session.beginShortcutCheck(fn);
    feed(session, {HotkeyEvent::triggerDown(fn), HotkeyEvent::triggerUp(fn)});
    session.suspend();
    EXPECT_EQ(session.verifiedShortcut(), fn);
    // A hidden walkthrough cannot re-arm the check.
    session.beginShortcutCheck(other);
    EXPECT_FALSE(session.isCheckingShortcut());

    session.resume();
    session.beginShortcutCheck(fn);
    EXPECT_EQ(session.verifiedShortcut(), fn);
    session.beginShortcutCheck(other);
    EXPECT_FALSE(session.verifiedShortcut());
    EXPECT_EQ(session.shortcutInvalidationGeneration(), 0u);

    session.beginShortcutCheck(fn);
    feed(session, {HotkeyEvent::triggerDown(fn), HotkeyEvent::triggerUp(fn)});
    session.end();
    session.begin();
    EXPECT_FALSE(session.verifiedShortcut());
    EXPECT_TRUE(session.isActive());
}

TEST(OnboardingSessionTest, ReadinessReportsTheFirstFailingCondition)
{
    using DictationReadinesses::evaluate;
    EXPECT_EQ(evaluate(false, false, false, false), DictationReadiness::permissions);
    EXPECT_EQ(evaluate(false, true, false, true), DictationReadiness::shortcut);
    EXPECT_EQ(evaluate(false, true, true, true), DictationReadiness::setup);
    EXPECT_EQ(evaluate(true, true, true, false), DictationReadiness::connection);
    EXPECT_EQ(evaluate(true, true, true, true), DictationReadiness::ready);
}
