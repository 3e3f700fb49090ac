#include "trigger/HotkeyState.h"

#include <array>

namespace {

struct DigitSlot {
    qint64 keyCode;
    int slot;
};

// Digits 1 to 4 of the main row and of the keypad.
constexpr std::array<DigitSlot, 8> translationTargetKeyCodes{{
    {18, 1},
    {19, 2},
    {20, 3},
    {21, 4},
    {83, 1},
    {84, 2},
    {85, 3},
    {86, 4},
}};

const TriggerKey* firstChordTriggerForKey(const QList<TriggerKey>& keys, qint64 code)
{
    for (const TriggerKey& key : keys) {
        if (!key.isModifierOnly() && key.keyCode() == code)
            return &key;
    }
    return nullptr;
}

// The fixed modifier-only trigger whose key this is.
std::optional<TriggerKey> modifierTriggerForKey(qint64 code)
{
    for (const TriggerKey& key : TriggerKey::allCases()) {
        if (key.isModifierOnly() && key.keyCode() == code)
            return key;
    }
    return std::nullopt;
}

HotkeyState::Decision taken()
{
    HotkeyState::Decision decision;
    decision.consume = true;
    return decision;
}

}

std::optional<int> HotkeyState::translationSlot(qint64 keyCode)
{
    for (const DigitSlot& digit : translationTargetKeyCodes) {
        if (digit.keyCode == keyCode)
            return digit.slot;
    }
    return std::nullopt;
}

void HotkeyState::reset()
{
    *this = HotkeyState();
}

HotkeyState::Decision HotkeyState::process(quint32 type, qint64 keyCode, quint64 flags, bool isRepeat,
                                           const Context& context)
{
    const quint64 m = flags & modifierMask;
    const quint64 m0 = previousModifiers;
    previousModifiers = m;
    switch (type) {
    case KeyboardEvent::tapDisabledByTimeout:
    case KeyboardEvent::tapDisabledByUserInput: {
        reset();
        Decision decision;
        decision.events = {HotkeyEvent::monitorInterrupted()};
        return decision;
    }
    case InputEvent::keyDown:
        return keyDown(keyCode, m, isRepeat, context);
    case InputEvent::keyUp:
        return keyUp(keyCode);
    case InputEvent::flagsChanged:
        return modifierChange(keyCode, flags, m, m0, context);
    default:
        return {};
    }
}

HotkeyState::Decision HotkeyState::keyDown(qint64 code, quint64 m, bool isRepeat, const Context& context)
{
    if (code == globeCompanionKeyCode) {
        if (expectsGlobeCompanion && !globeCompanionIsDown) {
            globeCompanionIsDown = true;
            expectsGlobeCompanion = false;
            interceptGlobeCompanionUp = interceptGlobeCompanion;
            Decision decision;
            decision.consume = interceptGlobeCompanion;
            return decision;
        }
        if (globeCompanionIsDown) {
            Decision decision;
            decision.consume = interceptGlobeCompanionUp;
            return decision;
        }
    }
    expectsGlobeCompanion = false;

    if (const std::optional<int> slot = translationSlot(code)) {
        if (translationKeysDown.contains(code))
            return taken();
        if (m == 0 && !isRepeat && context.translationSlots && context.translationSlots() >= *slot) {
            translationKeysDown.insert(code);
            Decision decision = taken();
            decision.translationTarget = *slot;
            return decision;
        }
    }

    if (code == pasteLastKeyCode) {
        if (pasteChordDown || deferredPasteDown)
            return taken();
        bool triggerOnKey = false;
        for (const TriggerKey& key : context.triggerKeys) {
            if (!key.isModifierOnly() && key.keyCode() == pasteLastKeyCode && key.shortcutModifiers() == m)
                triggerOnKey = true;
        }
        if (isRepeat)
            return chordOrOtherKey(code, m, isRepeat, context);
        if (!triggerOnKey && m == userPasteModifiers) {
            if (context.deferUserPaste && context.deferUserPaste()) {
                deferredPasteDown = true;
                return taken();
            }
            return chordOrOtherKey(code, m, isRepeat, context);
        }
        if (m == pasteLastModifiers && held.isEmpty() && context.pasteLastAvailable && context.pasteLastAvailable()) {
            pasteChordDown = true;
            Decision decision = taken();
            decision.events = {HotkeyEvent::pasteLast()};
            return decision;
        }
    }
    return chordOrOtherKey(code, m, isRepeat, context);
}

HotkeyState::Decision HotkeyState::chordOrOtherKey(qint64 code, quint64 m, bool isRepeat, const Context& context)
{
    const bool wasNew = !chordKeysDown.contains(code);
    chordKeysDown.insert(code);
    const TriggerKey* key = firstChordTriggerForKey(context.triggerKeys, code);
    if (!key)
        return otherKey(code, context);
    if (!wasNew) {
        Decision decision;
        decision.consume = interceptedChordUps.contains(code) || interceptedChordRepeats.contains(code);
        return decision;
    }
    if (isRepeat || key->shortcutModifiers() != m)
        return otherKey(code, context);
    chordLatched.insert(code);
    held.insert(*key);
    if (context.intercept) {
        intercepted.insert(*key);
        interceptedChordUps.insert(code);
        interceptedChordRepeats.insert(code);
    }
    Decision decision;
    decision.events = {HotkeyEvent::triggerDown(*key)};
    decision.consume = context.intercept;
    return decision;
}

HotkeyState::Decision HotkeyState::otherKey(qint64 code, const Context& context) const
{
    if (!context.wantsKeyDowns && held.isEmpty())
        return {};
    Decision decision;
    if (code == escapeKeyCode) {
        decision.events = {HotkeyEvent::escape()};
        decision.consume = true;
    } else {
        decision.events = {HotkeyEvent::otherKeyDown(code)};
    }
    return decision;
}

HotkeyState::Decision HotkeyState::keyUp(qint64 code)
{
    if (code == pasteLastKeyCode) {
        if (pasteChordDown) {
            pasteChordDown = false;
            return taken();
        }
        if (deferredPasteDown) {
            deferredPasteDown = false;
            return taken();
        }
    }
    if (code == globeCompanionKeyCode && globeCompanionIsDown) {
        globeCompanionIsDown = false;
        Decision decision;
        decision.consume = interceptGlobeCompanionUp;
        interceptGlobeCompanionUp = false;
        return decision;
    }
    if (translationKeysDown.remove(code))
        return taken();

    chordKeysDown.remove(code);
    chordLatched.remove(code);
    interceptedChordRepeats.remove(code);
    Decision decision;
    decision.consume = interceptedChordUps.remove(code);
    const QSet<TriggerKey> heldNow = held;
    for (const TriggerKey& key : heldNow) {
        if (!key.isModifierOnly() && key.keyCode() == code) {
            held.remove(key);
            intercepted.remove(key);
            decision.events.append(HotkeyEvent::triggerUp(key));
        }
    }
    return decision;
}

HotkeyState::Decision HotkeyState::modifierChange(qint64 code, quint64 flags, quint64 m, quint64 m0,
                                                  const Context& context)
{
    Decision decision;
    if (code == TriggerKey::fn.keyCode() && (flags & fnFlag) && !context.triggerKeys.contains(TriggerKey::fn)
        && !held.contains(TriggerKey::fn)) {
        expectsGlobeCompanion = false;
        interceptGlobeCompanion = false;
    }

    // A chord trigger ends when one of its modifiers is let go.
    const QSet<TriggerKey> heldNow = held;
    for (const TriggerKey& key : heldNow) {
        if (!key.isModifierOnly() && (flags & key.flagMask()) != key.flagMask()) {
            held.remove(key);
            intercepted.remove(key);
            decision.events.append(HotkeyEvent::triggerUp(key));
        }
    }

    // A chord whose key went down first, completed by its last modifier.
    for (const TriggerKey& key : context.triggerKeys) {
        const quint64 needed = key.shortcutModifiers();
        if (key.isModifierOnly() || !chordKeysDown.contains(key.keyCode()) || chordLatched.contains(key.keyCode())
            || needed != m || (needed & m0) == needed)
            continue;
        chordLatched.insert(key.keyCode());
        if (context.intercept) {
            interceptedChordRepeats.insert(key.keyCode());
            intercepted.insert(key);
        }
        held.insert(key);
        decision.events.append(HotkeyEvent::triggerDown(key));
        return decision;
    }

    const std::optional<TriggerKey> modifierTrigger = modifierTriggerForKey(code);
    if (modifierTrigger && (context.triggerKeys.contains(*modifierTrigger) || held.contains(*modifierTrigger))) {
        const TriggerKey& key = *modifierTrigger;
        if (flags & key.flagMask()) {
            if (held.contains(key)) {
                decision.consume = intercepted.contains(key);
                return decision;
            }
            if (key.shortcutModifiers() != m)
                return decision;
            held.insert(key);
            if (context.intercept)
                intercepted.insert(key);
            if (key == TriggerKey::fn) {
                expectsGlobeCompanion = true;
                interceptGlobeCompanion = context.intercept;
            }
            decision.events.append(HotkeyEvent::triggerDown(key));
            decision.consume = context.intercept;
            return decision;
        }
        if (!held.remove(key))
            return decision;
        decision.events.append(HotkeyEvent::triggerUp(key));
        decision.consume = intercepted.remove(key);
        return decision;
    }

    for (const TriggerKey& key : std::as_const(held)) {
        if (key.isModifierOnly() && m != key.shortcutModifiers()) {
            decision.events.append(HotkeyEvent::otherKeyDown(code));
            break;
        }
    }
    return decision;
}

QList<KeyboardChord> HotkeyState::takenKeys(const Context& context) const
{
    QList<KeyboardChord> keys;
    const auto add = [&keys](qint64 code, std::optional<quint64> modifiers) {
        const KeyboardChord chord{code, modifiers};
        if (!keys.contains(chord))
            keys.append(chord);
    };
    if (context.intercept) {
        for (const TriggerKey& key : context.triggerKeys) {
            if (key.isModifierOnly())
                add(key.keyCode(), std::nullopt);
            else
                add(key.keyCode(), key.shortcutModifiers());
        }
    }
    for (qint64 code : interceptedChordRepeats)
        add(code, std::nullopt);
    if (context.wantsKeyDowns || !held.isEmpty())
        add(escapeKeyCode, std::nullopt);
    const int offered = context.translationSlots ? context.translationSlots() : 0;
    for (const DigitSlot& digit : translationTargetKeyCodes) {
        if (digit.slot <= offered)
            add(digit.keyCode, 0);
    }
    for (qint64 code : translationKeysDown)
        add(code, std::nullopt);
    if (context.pasteLastAvailable)
        add(pasteLastKeyCode, pasteLastModifiers);
    if (context.deferUserPaste)
        add(pasteLastKeyCode, userPasteModifiers);
    if (pasteChordDown || deferredPasteDown)
        add(pasteLastKeyCode, std::nullopt);
    return keys;
}
