// The trigger gestures row by row: each row plays key events at given times
// on the virtual clock (timers fire in between) and checks where the
// dictation ends up.
#include "ControllerHarness.h"

#include "platform/fake/FakeGlobalKeyboard.h"
#include "trigger/HotkeyEvent.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using Phase = DictationController::Phase;

namespace {

struct Press {
    double at; // seconds of uptime
    HotkeyEvent event;
};

const HotkeyEvent fnDown = HotkeyEvent::triggerDown(TriggerKey::fn);
const HotkeyEvent fnUp = HotkeyEvent::triggerUp(TriggerKey::fn);
const HotkeyEvent other = HotkeyEvent::otherKeyDown(12);
const HotkeyEvent escape = HotkeyEvent::escape();

Clock::Duration seconds(double value)
{
    return std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(value));
}

struct Outcome {
    Phase phase;
    bool handsFree = false;
    bool translating = false;
    bool meeting = false;
    bool taken = true; // what the last event returned
};

struct Row {
    const char* name;
    std::vector<Press> presses;
    Outcome expected;
};

}

TEST(TriggerGestureTest, StateTableRowByRow)
{
    // Hold threshold 0.35 s, second press within 0.4 s, third within 0.25 s.
    const Row rows[] = {
        {"hold released exactly at the threshold finishes", {{1, fnDown}, {1.35, fnUp}}, {Phase::finishing}},
        {"tap switches to hands-free", {{1, fnDown}, {1.34, fnUp}}, {Phase::recording, true}},
        {"hands-free ends with a late press", {{1, fnDown}, {1.1, fnUp}, {1.6, fnDown}}, {Phase::finishing, true}},
        {"second press exactly 0.4 s after the tap translates",
         {{1, fnDown}, {1.1, fnUp}, {1.5, fnDown}},
         {Phase::recording, true, true}},
        {"second press held finishes the translation",
         {{1, fnDown}, {1.1, fnUp}, {1.5, fnDown}, {1.85, fnUp}},
         {Phase::finishing, true, true}},
        {"second tap stays hands-free",
         {{1, fnDown}, {1.1, fnUp}, {1.5, fnDown}, {1.6, fnUp}},
         {Phase::recording, true, true}},
        {"third press exactly 0.25 s later becomes a meeting transcript (not a translation)",
         {{1, fnDown}, {1.1, fnUp}, {1.5, fnDown}, {1.6, fnUp}, {1.85, fnDown}, {1.9, fnUp}},
         {Phase::recording, true, false, true}},
        {"third press held too long finishes",
         {{1, fnDown}, {1.1, fnUp}, {1.5, fnDown}, {1.6, fnUp}, {1.85, fnDown}, {2.2, fnUp}},
         {Phase::finishing, true, true}},
        {"another key while held cancels (chord)",
         {{1, fnDown}, {1.1, other}},
         {Phase::idle, false, false, false, false}},
        {"another key while hands-free keeps recording",
         {{1, fnDown}, {1.1, fnUp}, {1.2, other}},
         {Phase::recording, true, false, false, false}},
        {"another key during the second press cancels",
         {{1, fnDown}, {1.1, fnUp}, {1.5, fnDown}, {1.55, other}},
         {Phase::idle, false, false, false, false}},
        {"Escape cancels a recording", {{1, fnDown}, {1.1, escape}}, {Phase::idle}},
        {"Escape while idle passes through", {{1, escape}}, {Phase::idle, false, false, false, false}},
        {"release while idle passes through", {{1, fnUp}}, {Phase::idle, false, false, false, false}},
    };
    for (const Row& row : rows) {
        ControllerHarness h;
        const auto controller = h.make();
        bool taken = false;
        for (const Press& press : row.presses) {
            h.clock.advanceTo(seconds(press.at));
            taken = controller->handleHotkey(press.event, seconds(press.at));
        }
        const Outcome& expected = row.expected;
        SCOPED_TRACE(row.name);
        EXPECT_EQ(controller->phase(), expected.phase) << row.name;
        EXPECT_EQ(controller->handsFree(), expected.handsFree) << row.name;
        EXPECT_EQ(controller->translating(), expected.translating) << row.name;
        EXPECT_EQ(controller->currentJob()->meetingTranscript, expected.meeting) << row.name;
        EXPECT_EQ(taken, expected.taken) << row.name;
    }
}

TEST(TriggerGestureTest, LoweringOtherAudioWaitsForTheMeetingGestureToResolve)
{
    ControllerHarness h;
    const auto controller = h.make();
    h.clock.advanceTo(1s);
    controller->handleHotkey(fnDown, 1s);
    // The first audio arrives, but the press may still become a meeting.
    h.clock.advanceTo(1350ms);
    EXPECT_EQ(h.ducker->ducks, 0);
    // Held past the threshold: the timeout commits at H + 0.05 s; other audio
    // is lowered 0.3 s after that.
    h.clock.advanceTo(1690ms);
    EXPECT_EQ(h.ducker->ducks, 0);
    h.clock.advanceTo(1700ms);
    EXPECT_EQ(h.ducker->ducks, 1);
    EXPECT_TRUE(h.cues.empty()) << "the mock transcriber plays no start cue";
}

TEST(TriggerGestureTest, BackToBackStartKeepsAtMostTwoDictationsFinishing)
{
    ControllerHarness h;
    const auto controller = h.make();
    const auto press = [&](double at, const HotkeyEvent& event) {
        h.clock.advanceTo(seconds(at));
        return controller->handleHotkey(event, seconds(at));
    };
    press(1, fnDown);
    press(2, fnUp);
    const auto first = controller->currentJob();
    ASSERT_EQ(controller->phase(), Phase::finishing);

    press(2.2, fnDown);
    EXPECT_EQ(controller->phase(), Phase::recording);
    EXPECT_EQ(controller->finishingInBackground(), 1);
    EXPECT_EQ(controller->backgroundJobs().front(), first);
    EXPECT_TRUE(first->userActedSinceCapture);
    EXPECT_EQ(first->stage, DictationJob::Stage::finishing) << "the earlier dictation keeps finishing";
    EXPECT_TRUE(controller->isBusy());

    press(3, fnUp);
    ASSERT_EQ(controller->phase(), Phase::finishing);
    h.cues.clear();
    const auto second = controller->currentJob();
    EXPECT_TRUE(press(3.2, fnDown));
    EXPECT_EQ(controller->phase(), Phase::finishing) << "a third dictation is refused";
    EXPECT_EQ(controller->currentJob(), second);
    EXPECT_EQ(h.cues, std::vector<Sounds::Kind>{Sounds::Kind::error});
    EXPECT_EQ(controller->overlay().statusDetail(), DictationController::previousDictationHint());
}

TEST(TriggerGestureTest, InterruptedMonitorFinishesOrFailsAHeldRecording)
{
    for (const bool stillHeld : {false, true}) {
        ControllerHarness h;
        auto setup = h.setup();
        setup.seams.triggerKeyHeldReader = [stillHeld](const TriggerKey&) { return stillHeld; };
        const auto controller = h.make(std::move(setup));
        h.clock.advanceTo(1s);
        controller->handleHotkey(fnDown, 1s);
        EXPECT_FALSE(controller->handleHotkey(HotkeyEvent::monitorInterrupted()));
        if (stillHeld) {
            EXPECT_EQ(controller->phase(), Phase::idle);
            EXPECT_TRUE(controller->lastError().has_value());
        } else {
            EXPECT_EQ(controller->phase(), Phase::finishing);
        }
    }
}

// Without an injected reader the controller asks the session's keyboard
// whether the trigger is still down; a keyboard that cannot tell counts as
// held, so the recording fails (kept) rather than being taken as finished.
TEST(TriggerGestureTest, AnInterruptedMonitorAsksTheKeyboardWhetherTheTriggerIsStillDown)
{
    struct Case {
        const char* name;
        bool canTell;
        bool down;
        Phase after;
    };
    const Case cases[] = {
        {"released", true, false, Phase::finishing},
        {"still down", true, true, Phase::idle},
        {"keyboard cannot tell", false, false, Phase::idle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto keyboard = std::make_shared<FakeGlobalKeyboard>();
        keyboard->canTellHeld = c.canTell;
        if (c.down)
            keyboard->down.insert(TriggerKey::fn.keyCode());
        GlobalKeyboard::resetForTests(keyboard);
        ControllerHarness h;
        const auto controller = h.make();
        h.clock.advanceTo(1s);
        controller->handleHotkey(fnDown, 1s);
        EXPECT_FALSE(controller->handleHotkey(HotkeyEvent::monitorInterrupted()));
        EXPECT_EQ(controller->phase(), c.after);
        EXPECT_EQ(controller->lastError().has_value(), c.after == Phase::idle);
        GlobalKeyboard::resetForTests();
    }
}
