#pragma once
// The trigger-key state machine: for one event of the system-wide key
// stream it decides which trigger events it produces and whether the event
// is taken from the focused application. It keeps just enough memory (held
// triggers, chord keys down, key-ups still owed to the application) that
// every press yields exactly one trigger-down and one trigger-up and every
// taken key-down has its key-up taken too. A pure value: no clock, no system
// access; the three callbacks of the context are asked only where a decision
// needs them.
#include "platform/KeyboardChord.h"
#include "platform/KeyboardEvent.h"
#include "product/TriggerKey.h"
#include "trigger/HotkeyEvent.h"

#include <QList>
#include <QSet>
#include <functional>
#include <optional>

class HotkeyState {
public:
    static constexpr quint64 modifierMask = TriggerKey::capturableModifiers;
    static constexpr quint64 fnFlag = 0x800000;
    static constexpr qint64 globeCompanionKeyCode = 179;
    static constexpr qint64 escapeKeyCode = 53;
    static constexpr qint64 pasteLastKeyCode = TriggerKey::pasteLastKeyCode;
    static constexpr quint64 pasteLastModifiers = TriggerKey::pasteLastModifiers;
    static constexpr quint64 userPasteModifiers = TriggerKey::userPasteModifiers;

    // The slot (1 to 4) of a digit key of the main row or the keypad.
    static std::optional<int> translationSlot(qint64 keyCode);

    // What the caller knows about the moment of the event.
    struct Context {
        QList<TriggerKey> triggerKeys; // in priority order
        bool intercept = false; // triggers may be taken
        bool wantsKeyDowns = false; // report other key-downs while no trigger is held
        std::function<bool()> pasteLastAvailable; // is there a dictation to paste again
        std::function<bool()> deferUserPaste; // hold this user paste back
        std::function<int()> translationSlots; // how many translation targets are offered
    };

    struct Decision {
        QList<HotkeyEvent> events;
        bool consume = false;
        std::optional<int> translationTarget;

        bool operator==(const Decision&) const = default;
    };

    void reset();
    Decision process(quint32 type, qint64 keyCode, quint64 flags, bool isRepeat, const Context& context);

    // The keys a decision may take from the focused application now (the
    // keyboard layer grabs only these): intercepted triggers, Escape and
    // other reported keys, digits while translating, the paste chords and
    // the key-ups still owed.
    QList<KeyboardChord> takenKeys(const Context& context) const;

    QSet<TriggerKey> held;
    QSet<TriggerKey> intercepted;
    QSet<qint64> chordKeysDown;
    QSet<qint64> chordLatched;
    QSet<qint64> interceptedChordUps;
    QSet<qint64> interceptedChordRepeats;
    quint64 previousModifiers = 0;
    bool expectsGlobeCompanion = false;
    bool globeCompanionIsDown = false;
    bool interceptGlobeCompanion = false;
    bool interceptGlobeCompanionUp = false;
    bool pasteChordDown = false;
    bool deferredPasteDown = false;
    QSet<qint64> translationKeysDown;

private:
    Decision keyDown(qint64 code, quint64 m, bool isRepeat, const Context& context);
    Decision chordOrOtherKey(qint64 code, quint64 m, bool isRepeat, const Context& context);
    Decision otherKey(qint64 code, const Context& context) const;
    Decision keyUp(qint64 code);
    Decision modifierChange(qint64 code, quint64 flags, quint64 m, quint64 m0, const Context& context);
};
