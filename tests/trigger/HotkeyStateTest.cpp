// The trigger-key state machine, driven through scripted event sequences:
// each step is one event with the trigger events it must produce and whether
// it is taken from the focused application.
#include "trigger/HotkeyState.h"

#include <gtest/gtest.h>

namespace {

constexpr quint32 down = InputEvent::keyDown;
constexpr quint32 up = InputEvent::keyUp;
constexpr quint32 flags = InputEvent::flagsChanged;

constexpr quint64 shift = TriggerKey::shiftFlag;
constexpr quint64 control = TriggerKey::controlFlag;
constexpr quint64 option = TriggerKey::optionFlag;
constexpr quint64 command = TriggerKey::commandFlag;
constexpr quint64 fnBit = HotkeyState::fnFlag;
constexpr quint64 rightOptionBit = 0x40;
constexpr quint64 leftOptionBit = 0x20;
constexpr quint64 capsLock = 0x10000;

constexpr qint64 space = 49;
constexpr qint64 keyA = 0;
constexpr qint64 keyV = 9;
constexpr qint64 escape = 53;
constexpr qint64 controlKey = 59;
constexpr qint64 optionKey = 58;
constexpr qint64 rightOptionKey = 61;
constexpr qint64 fnKey = 63;
constexpr qint64 capsLockKey = 57;
constexpr qint64 companion = HotkeyState::globeCompanionKeyCode;

HotkeyEvent tDown(const TriggerKey& key)
{
    return HotkeyEvent::triggerDown(key);
}
HotkeyEvent tUp(const TriggerKey& key)
{
    return HotkeyEvent::triggerUp(key);
}

struct Step {
    quint32 type;
    qint64 code;
    quint64 flags;
    QList<HotkeyEvent> events = {};
    bool consume = false;
    bool repeat = false;
};

void print(const QList<HotkeyEvent>& events, std::ostream& out)
{
    for (const HotkeyEvent& event : events)
        out << event.description().toStdString() << ' ';
}

struct Machine {
    HotkeyState state;
    HotkeyState::Context context;
    int pasteLastAsked = 0;
    bool pasteLastAvailable = true;
    bool defersPaste = false;
    int offered = 0;

    explicit Machine(QList<TriggerKey> triggers, bool intercept = true)
    {
        context.triggerKeys = std::move(triggers);
        context.intercept = intercept;
        context.pasteLastAvailable = [this] {
            ++pasteLastAsked;
            return pasteLastAvailable;
        };
        context.deferUserPaste = [this] { return defersPaste; };
        context.translationSlots = [this] { return offered; };
    }

    HotkeyState::Decision send(quint32 type, qint64 code, quint64 flagWord, bool repeat = false)
    {
        return state.process(type, code, flagWord, repeat, context);
    }

    void run(const char* name, std::initializer_list<Step> steps)
    {
        int index = 0;
        for (const Step& step : steps) {
            const HotkeyState::Decision decision = send(step.type, step.code, step.flags, step.repeat);
            std::ostringstream got;
            print(decision.events, got);
            EXPECT_EQ(decision.events, step.events) << name << ", step " << index << ": got " << got.str();
            EXPECT_EQ(decision.consume, step.consume) << name << ", step " << index;
            ++index;
        }
    }
};

}

TEST(HotkeyState, AChordTriggerFiresOnceAndTakesItsRepeats)
{
    const TriggerKey cos = TriggerKey::controlOptionSpace;
    Machine m({cos});
    m.run("space with control and option",
          {{flags, controlKey, control},
           {flags, optionKey, control | option},
           {down, space, control | option, {tDown(cos)}, true},
           {down, space, control | option, {}, true, true},
           {up, space, control | option, {tUp(cos)}, true},
           {flags, optionKey, control},
           {flags, controlKey, 0}});
    m.run("a modifier let go before space ends the press; space's release is still taken",
          {{flags, controlKey, control},
           {flags, optionKey, control | option},
           {down, space, control | option, {tDown(cos)}, true},
           {flags, optionKey, control, {tUp(cos)}},
           {down, space, control, {}, true, true},
           {up, space, control, {}, true},
           {flags, controlKey, 0}});
    m.run("space alone and the emoji chord are ordinary keys",
          {{down, space, 0},
           {up, space, 0},
           {flags, controlKey, control},
           {flags, 55, control | command},
           {down, space, control | command},
           {up, space, control | command},
           {flags, 55, control},
           {flags, controlKey, 0}});
    m.run("space pressed first, completed by its last modifier; that modifier change passes",
          {{flags, controlKey, control},
           {down, space, control},
           {flags, optionKey, control | option, {tDown(cos)}},
           {down, space, control | option, {}, true, true},
           {up, space, control | option, {tUp(cos)}, false},
           {flags, optionKey, control},
           {flags, controlKey, 0}});
    m.run("the globe companion is left alone", {{down, companion, 0}, {up, companion, 0}});
}

TEST(HotkeyState, OtherKeysAreReportedOnlyWhileATriggerIsHeldOrWanted)
{
    Machine m({TriggerKey::fn});
    m.run("idle", {{down, keyA, 0}, {down, escape, 0}, {up, escape, 0}});
    m.run("while fn is held",
          {{flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {down, keyA, fnBit, {HotkeyEvent::otherKeyDown(keyA)}},
           {up, keyA, fnBit},
           {down, escape, fnBit, {HotkeyEvent::escape()}, true},
           {up, escape, fnBit},
           {flags, optionKey, fnBit | option, {HotkeyEvent::otherKeyDown(optionKey)}},
           {flags, optionKey, fnBit},
           {flags, fnKey, 0, {tUp(TriggerKey::fn)}, true}});
    m.context.wantsKeyDowns = true;
    m.run("key-downs wanted",
          {{down, keyA, 0, {HotkeyEvent::otherKeyDown(keyA)}}, {down, escape, 0, {HotkeyEvent::escape()}, true}});
}

TEST(HotkeyState, ModifierTriggersFollowTheirOwnFlagBit)
{
    const TriggerKey rOpt = TriggerKey::rightOption;
    Machine m({TriggerKey::fn, rOpt});
    m.run("four fn edges, duplicates, a stray release and caps lock",
          {{flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {flags, fnKey, fnBit, {}, true},
           {flags, fnKey, 0, {tUp(TriggerKey::fn)}, true},
           {flags, fnKey, 0},
           {flags, capsLockKey, capsLock},
           {flags, capsLockKey, 0},
           {flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {flags, fnKey, 0, {tUp(TriggerKey::fn)}, true},
           {down, fnKey, 0}});
    m.run("right option goes up with its own key while left option stays held",
          {{flags, rightOptionKey, option | rightOptionBit, {tDown(rOpt)}, true},
           {flags, optionKey, option | leftOptionBit | rightOptionBit},
           {flags, rightOptionKey, option | leftOptionBit, {tUp(rOpt)}, true},
           {flags, optionKey, 0}});
    m.run("pressed with another modifier held it does not fire",
          {{flags, 56, shift},
           {flags, rightOptionKey, shift | option | rightOptionBit},
           {flags, rightOptionKey, shift},
           {flags, 56, 0}});
}

TEST(HotkeyState, ConfigurationChangesDuringAHoldKeepPressAndReleasePaired)
{
    Machine m({TriggerKey::fn});
    m.send(flags, fnKey, fnBit);
    m.context.triggerKeys = {TriggerKey::rightOption};
    m.context.intercept = false;
    m.run("released after the trigger list and interception changed",
          {{flags, fnKey, 0, {tUp(TriggerKey::fn)}, true}, {flags, fnKey, fnBit}, {flags, fnKey, 0}});

    Machine chord({TriggerKey::controlOptionSpace});
    chord.send(flags, controlKey, control | option);
    chord.send(down, space, control | option);
    chord.context.triggerKeys = {};
    chord.run("a chord released after it left the configuration",
              {{up, space, control | option, {tUp(TriggerKey::controlOptionSpace)}, true}});
}

TEST(HotkeyState, AnInterruptedTapForgetsHeldKeys)
{
    Machine m({TriggerKey::fn});
    m.run("interruption, then a fresh press",
          {{flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {KeyboardEvent::tapDisabledByTimeout, 0, 0, {HotkeyEvent::monitorInterrupted()}},
           {flags, fnKey, 0},
           {flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {KeyboardEvent::tapDisabledByUserInput, 0, 0, {HotkeyEvent::monitorInterrupted()}}});
    EXPECT_TRUE(m.state.held.isEmpty());
}

TEST(HotkeyState, TheGlobeCompanionAfterFnIsTakenWithItsRelease)
{
    Machine m({TriggerKey::fn});
    m.run("expected after an fn press",
          {{flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {down, companion, fnBit, {}, true},
           {down, companion, fnBit, {}, true, true},
           {up, companion, fnBit, {}, true},
           {flags, fnKey, 0, {tUp(TriggerKey::fn)}, true},
           {down, companion, 0},
           {up, companion, 0}});
    m.run("an ordinary key in between ends the expectation",
          {{flags, fnKey, fnBit, {tDown(TriggerKey::fn)}, true},
           {down, keyA, fnBit, {HotkeyEvent::otherKeyDown(keyA)}},
           {down, companion, fnBit, {HotkeyEvent::otherKeyDown(companion)}},
           {flags, fnKey, 0, {tUp(TriggerKey::fn)}, true}});
    Machine passing({TriggerKey::fn}, false);
    passing.run("not intercepting",
                {{flags, fnKey, fnBit, {tDown(TriggerKey::fn)}},
                 {down, companion, fnBit},
                 {up, companion, fnBit},
                 {flags, fnKey, 0, {tUp(TriggerKey::fn)}}});
}

TEST(HotkeyState, ThePasteLastChordIsTakenOnlyWithSomethingToPaste)
{
    const quint64 chord = HotkeyState::pasteLastModifiers;
    Machine m({TriggerKey::fn});
    m.run("taken with its repeats and its release",
          {{down, keyV, chord, {HotkeyEvent::pasteLast()}, true},
           {down, keyV, chord, {}, true, true},
           {up, keyV, chord, {}, true},
           {up, keyV, 0}});
    EXPECT_EQ(m.pasteLastAsked, 1);

    struct Case {
        const char* name;
        quint64 modifiers;
        bool available;
        bool fnHeld;
        int asked;
    };
    const Case refused[] = {
        {"nothing to paste", chord, false, false, 1},
        {"while a trigger is held", chord, true, true, 0},
        {"with shift added", chord | shift, true, false, 0},
        {"control alone", control, true, false, 0},
    };
    for (const Case& c : refused) {
        Machine r({TriggerKey::fn});
        r.pasteLastAvailable = c.available;
        if (c.fnHeld)
            r.send(flags, fnKey, fnBit);
        const quint64 held = c.fnHeld ? fnBit : 0;
        const HotkeyState::Decision decision = r.send(down, keyV, c.modifiers | held);
        EXPECT_FALSE(decision.consume) << c.name;
        EXPECT_FALSE(decision.events.contains(HotkeyEvent::pasteLast())) << c.name;
        EXPECT_EQ(r.pasteLastAsked, c.asked) << c.name;
    }
}

TEST(HotkeyState, AUserPasteIsHeldBackOnceWhileTheClipboardIsRestored)
{
    Machine m({TriggerKey::fn});
    m.defersPaste = true;
    const quint64 paste = HotkeyState::userPasteModifiers;
    m.run("held back with its repeats and release, then the application's again",
          {{down, keyV, paste, {}, true},
           {down, keyV, paste, {}, true, true},
           {up, keyV, paste, {}, true},
           {down, keyV, command},
           {up, keyV, command}});
    m.defersPaste = false;
    m.run("nothing to restore", {{down, keyV, paste}, {up, keyV, paste}});
    m.defersPaste = true;
    m.run("the paste-last chord still asks for paste-last",
          {{down, keyV, HotkeyState::pasteLastModifiers, {HotkeyEvent::pasteLast()}, true}, {up, keyV, 0, {}, true}});
}

TEST(HotkeyState, DigitsChooseTranslationTargetsWhileSlotsAreOffered)
{
    Machine m({TriggerKey::fn});
    struct Case {
        qint64 code;
        quint64 modifiers;
        int offered;
        std::optional<int> target;
    };
    const Case cases[] = {
        {18, 0, 2, 1},
        {19, 0, 2, 2},
        {20, 0, 2, std::nullopt},
        {86, 0, 4, 4},
        {83, 0, 1, 1},
        {18, shift, 4, std::nullopt},
        {18, 0, 0, std::nullopt},
    };
    for (const Case& c : cases) {
        m.offered = c.offered;
        const HotkeyState::Decision press = m.send(down, c.code, c.modifiers);
        EXPECT_EQ(press.translationTarget, c.target) << c.code << " with " << c.offered << " offered";
        EXPECT_EQ(press.consume, c.target.has_value()) << c.code;
        EXPECT_EQ(m.send(down, c.code, c.modifiers, true).consume, c.target.has_value()) << "repeat of " << c.code;
        EXPECT_EQ(m.send(up, c.code, c.modifiers).consume, c.target.has_value()) << "release of " << c.code;
    }
}

TEST(HotkeyState, TakesOnlyTheKeysItMayHaveToTake)
{
    Machine m({TriggerKey::fn, TriggerKey::controlOptionSpace});
    m.context.deferUserPaste = nullptr;
    const auto taken = [&] { return m.state.takenKeys(m.context); };
    const KeyboardChord fnAny{fnKey, std::nullopt};
    const KeyboardChord spaceChord{space, control | option};
    const KeyboardChord pasteLastChord{keyV, HotkeyState::pasteLastModifiers};
    const KeyboardChord escapeAny{escape, std::nullopt};
    EXPECT_EQ(taken(), (QList<KeyboardChord>{fnAny, spaceChord, pasteLastChord}));

    m.send(flags, fnKey, fnBit);
    EXPECT_TRUE(taken().contains(escapeAny)) << "Escape while a trigger is held";
    m.send(flags, fnKey, 0);
    EXPECT_FALSE(taken().contains(escapeAny));

    m.offered = 2;
    EXPECT_TRUE(taken().contains((KeyboardChord{19, 0})));
    EXPECT_FALSE(taken().contains((KeyboardChord{20, 0})));

    m.context.intercept = false;
    m.context.pasteLastAvailable = nullptr;
    m.offered = 0;
    EXPECT_TRUE(taken().isEmpty()) << "nothing is grabbed when nothing may be taken";
}
