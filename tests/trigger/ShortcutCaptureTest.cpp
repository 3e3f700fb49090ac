// Recording a shortcut: one attempt's key events give one outcome once
// everything is released; the picker model pauses the monitor while it
// records and saves only a free combination.
#include "core/store/InMemoryDefaults.h"
#include "platform/fake/FakeGlobalKeyboard.h"
#include "product/ServiceDistributionMode.h"
#include "product/Settings.h"
#include "trigger/HotkeyMonitor.h"
#include "trigger/ShortcutAvailability.h"
#include "trigger/ShortcutCaptureState.h"
#include "trigger/ShortcutPickerModel.h"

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

constexpr qint64 keyK = 40;
constexpr qint64 keyV = 9;
constexpr qint64 keyJ = 38;
constexpr qint64 space = 49;
constexpr qint64 f5 = 96;
constexpr qint64 left = 123;
constexpr qint64 escape = 53;
constexpr qint64 controlKey = 59;
constexpr qint64 optionKey = 58;
constexpr qint64 shiftKey = 56;
constexpr qint64 rightOptionKey = 61;
constexpr qint64 fnKey = 63;

struct Event {
    quint32 type;
    qint64 code;
    quint64 flags;
};

using Outcome = ShortcutCaptureState::Outcome;
using ErrorKind = TriggerKeyCaptureError::Kind;

// Feeds an attempt; only its last event may have an outcome.
std::optional<Outcome> attempt(ShortcutCaptureState& state, std::initializer_list<Event> events, const char* name)
{
    std::optional<Outcome> outcome;
    int index = 0;
    for (const Event& event : events) {
        EXPECT_FALSE(outcome) << name << ": an outcome before event " << index;
        outcome = state.process(event.type, event.code, event.flags, false);
        ++index;
    }
    return outcome;
}

}

TEST(ShortcutCaptureState, EachAttemptEndsInOneOutcomeOnceEverythingIsReleased)
{
    const Outcome chordK = Outcome::selected(TriggerKey::custom(keyK, control | option));
    struct Case {
        const char* name;
        std::initializer_list<Event> events;
        std::optional<Outcome> expected;
    };
    const Case cases[] = {
        {"a chord, released key first",
         {{flags, controlKey, control},
          {flags, optionKey, control | option},
          {down, keyK, control | option},
          {up, keyK, control | option},
          {flags, optionKey, control},
          {flags, controlKey, 0}},
         chordK},
        {"modifiers released before the key keep the chord",
         {{flags, controlKey, control},
          {flags, optionKey, control | option},
          {down, keyK, control | option},
          {flags, optionKey, control},
          {flags, controlKey, 0},
          {up, keyK, 0}},
         chordK},
        {"the key before its modifiers",
         {{down, keyK, 0},
          {flags, controlKey, control},
          {flags, optionKey, control | option},
          {up, keyK, control | option},
          {flags, optionKey, control},
          {flags, controlKey, 0}},
         chordK},
        {"right option alone",
         {{flags, rightOptionKey, option | 0x40}, {flags, rightOptionKey, 0}},
         Outcome::selected(TriggerKey::rightOption)},
        {"fn alone (Right Control)", {{flags, fnKey, fnBit}, {flags, fnKey, 0}}, Outcome::selected(TriggerKey::fn)},
        {"left option alone",
         {{flags, optionKey, option | 0x20}, {flags, optionKey, 0}},
         Outcome::invalid(ErrorKind::oneKey, {})},
        {"a letter alone", {{down, keyK, 0}, {up, keyK, 0}}, Outcome::invalid(ErrorKind::needsModifier, {})},
        {"a letter with shift",
         {{flags, shiftKey, shift}, {down, keyK, shift}, {up, keyK, shift}, {flags, shiftKey, 0}},
         Outcome::invalid(ErrorKind::needsModifier, {})},
        {"a function key alone", {{down, f5, 0}, {up, f5, 0}}, Outcome::selected(TriggerKey::custom(f5, 0))},
        {"a function key with shift",
         {{flags, shiftKey, shift}, {down, f5, shift}, {up, f5, shift}, {flags, shiftKey, 0}},
         Outcome::selected(TriggerKey::custom(f5, shift))},
        {"a function key whose events carry the fn flag",
         {{down, f5, fnBit}, {up, f5, fnBit}},
         Outcome::selected(TriggerKey::custom(f5, 0))},
        {"an arrow whose events carry the fn flag, with control",
         {{flags, controlKey, control},
          {down, left, control | fnBit},
          {up, left, control | fnBit},
          {flags, controlKey, 0}},
         Outcome::selected(TriggerKey::custom(left, control))},
        {"fn held with a letter",
         {{flags, fnKey, fnBit}, {down, keyK, fnBit}, {up, keyK, fnBit}, {flags, fnKey, 0}},
         Outcome::invalid(ErrorKind::unsupportedModifiers, {})},
        {"the paste-last chord",
         {{flags, controlKey, control},
          {flags, optionKey, control | option},
          {down, keyV, control | option},
          {up, keyV, control | option},
          {flags, optionKey, control},
          {flags, controlKey, 0}},
         Outcome::invalid(ErrorKind::reserved, {})},
        {"two keys",
         {{flags, controlKey, control},
          {down, keyK, control},
          {down, keyJ, control},
          {up, keyJ, control},
          {up, keyK, control},
          {flags, controlKey, 0}},
         Outcome::invalid(ErrorKind::oneKey, {})},
        {"space with control and option",
         {{flags, controlKey, control},
          {flags, optionKey, control | option},
          {down, space, control | option},
          {up, space, control | option},
          {flags, optionKey, control},
          {flags, controlKey, 0}},
         Outcome::selected(TriggerKey::controlOptionSpace)},
        {"space with control and command",
         {{flags, controlKey, control},
          {flags, 55, control | command},
          {down, space, control | command},
          {up, space, control | command},
          {flags, 55, control},
          {flags, controlKey, 0}},
         Outcome::selected(TriggerKey::custom(space, control | command))},
        {"escape, released", {{down, escape, 0}, {up, escape, 0}}, Outcome::cancelled()},
    };
    ShortcutCaptureState state;
    for (const Case& c : cases) {
        std::optional<Outcome> outcome = attempt(state, c.events, c.name);
        ASSERT_TRUE(outcome) << c.name;
        if (outcome->kind == Outcome::Kind::invalid) {
            EXPECT_FALSE(outcome->message.isEmpty()) << c.name;
            outcome->message.clear();
        }
        EXPECT_EQ(*outcome, *c.expected) << c.name;
    }
}

TEST(ShortcutCaptureState, EscapeCancelsOnlyOnceEverythingIsUp)
{
    ShortcutCaptureState state;
    EXPECT_FALSE(state.process(flags, controlKey, control, false));
    EXPECT_FALSE(state.process(down, escape, control, false));
    EXPECT_FALSE(state.process(up, escape, control, false));
    EXPECT_EQ(state.process(flags, controlKey, 0, false), Outcome::cancelled());
    EXPECT_FALSE(state.process(down, keyK, 0, true)) << "repeats are ignored";
}

TEST(ShortcutCaptureState, RefusalsCarryThePickersMessages)
{
    ShortcutCaptureState state;
    state.process(down, keyK, 0, false);
    EXPECT_EQ(state.process(up, keyK, 0, false)->message,
              QStringLiteral("Hold Control, Option or Command with this key, or use a function key."));
    state.process(flags, fnKey, fnBit, false);
    state.process(down, keyK, fnBit, false);
    state.process(up, keyK, fnBit, false);
    EXPECT_EQ(state.process(flags, fnKey, 0, false)->message,
              QStringLiteral("Choose a letter, number, navigation key or function key."));
}

TEST(ShortcutAvailability, OnlyChordsHeldElsewhereAreRefused)
{
    FakeGlobalKeyboard keyboard;
    keyboard.heldElsewhere.insert({keyK, control | option});
    EXPECT_NO_THROW(ShortcutAvailability::check(TriggerKey::fn, keyboard));
    EXPECT_NO_THROW(ShortcutAvailability::check(TriggerKey::custom(keyJ, control | option), keyboard));
    try {
        ShortcutAvailability::check(TriggerKey::custom(keyK, control | option), keyboard);
        FAIL() << "a chord another application holds";
    } catch (const TriggerKeyCaptureError& error) {
        EXPECT_EQ(error.kind(), ErrorKind::unavailable);
        EXPECT_EQ(error.userText(), QStringLiteral("These keys are already in use. Choose different keys."));
    }
}

TEST(ShortcutPickerModel, RecordsWhileTheMonitorPausesAndSavesOnlyAFreeChord)
{
    auto keyboard = std::make_shared<FakeGlobalKeyboard>();
    keyboard->heldElsewhere.insert({keyK, control | option});
    HotkeyMonitor::Dependencies dependencies;
    dependencies.accessibilityGranted = [] { return true; };
    dependencies.enqueue = [](HotkeyMonitor::Work) {};
    dependencies.makeConnection = [keyboard](HotkeyMonitor& m) {
        return keyboard->openTap([&m](const KeyboardEvent& event) { return m.handle(event); });
    };
    HotkeyMonitor monitor(dependencies);
    Settings settings(std::make_shared<InMemoryDefaults>(), ServiceDistributionMode::hosted);
    bool busy = false;
    ShortcutPickerModel picker({&settings, &monitor, [&] { return busy; },
                                [&](const TriggerKey& key) { ShortcutAvailability::check(key, *keyboard); }});
    const auto type = [&](std::initializer_list<Event> events) {
        for (const Event& event : events)
            picker.fieldKey({event.type, event.code, event.flags});
    };
    const auto chord = [&](qint64 code) {
        type({{flags, controlKey, control},
              {flags, optionKey, control | option},
              {down, code, control | option},
              {up, code, control | option},
              {flags, optionKey, control},
              {flags, controlKey, 0}});
    };

    EXPECT_EQ(picker.currentShortName(), TriggerKey::fn.shortName());
    busy = true;
    EXPECT_FALSE(picker.canChange());
    busy = false;
    picker.change();
    EXPECT_TRUE(monitor.isChoosingShortcut());
    EXPECT_FALSE(picker.canSave());
    EXPECT_EQ(picker.fieldText(), QStringLiteral("Press your shortcut"));

    type({{down, keyK, 0}, {up, keyK, 0}});
    EXPECT_FALSE(picker.candidate());
    EXPECT_FALSE(picker.error().isEmpty());
    chord(keyK);
    EXPECT_TRUE(picker.error().isEmpty()) << "a new recording clears the refusal";
    picker.save();
    EXPECT_EQ(picker.error(), QStringLiteral("These keys are already in use. Choose different keys."));
    EXPECT_TRUE(picker.isEditing());
    EXPECT_EQ(settings.triggerKey(), TriggerKey::fn);

    EXPECT_EQ(picker.fieldKey({down, 48, shift}), ShortcutPickerModel::FieldKey::focusPrevious)
        << "Tab is not recorded";
    chord(keyJ);
    EXPECT_EQ(picker.fieldText(), TriggerKey::custom(keyJ, control | option).shortName());
    picker.save();
    EXPECT_EQ(settings.triggerKey(), TriggerKey::custom(keyJ, control | option));
    EXPECT_FALSE(picker.isEditing());
    EXPECT_FALSE(monitor.isChoosingShortcut()) << "dictation resumes";

    picker.change();
    type({{down, escape, 0}, {up, escape, 0}});
    EXPECT_FALSE(picker.isEditing()) << "Escape in the field cancels";
    EXPECT_FALSE(monitor.isChoosingShortcut());
}
