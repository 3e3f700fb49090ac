#pragma once
// The system-wide keyboard as the trigger keys need it: a tap on the key
// stream that can take keys from the focused application, the question
// whether a key chord is free to be taken, and the label the current
// keyboard layout gives a key. Speaks the product's key codes and flags.
#include "platform/KeyReader.h"
#include "platform/KeyboardEvent.h"
#include "platform/KeyboardTap.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class GlobalKeyboard {
public:
    // Called on the main thread for each event, in order; returns whether
    // the event is taken from the focused application. Only events of keys
    // named in the tap's taken keys can be taken.
    using Handler = std::function<bool(const KeyboardEvent&)>;

    virtual ~GlobalKeyboard() = default;

    // Absent when the key stream cannot be reached (no display).
    virtual std::unique_ptr<KeyboardTap> openTap(Handler handler) = 0;
    // Whether no other application holds the chord (key code and exact
    // device-independent modifiers); false when it cannot be asked.
    virtual bool isFree(qint64 keyCode, quint64 modifiers) = 0;
    // The unshifted character the current layout gives a key, absent when
    // it gives none or the layout cannot be read.
    virtual std::optional<QString> layoutLabel(qint64 keyCode) = 0;
    // A reader for the key events one of our own windows receives.
    virtual std::unique_ptr<KeyReader> makeKeyReader() = 0;
    // Whether the key of a product key code is down at this moment (a
    // modifier key wherever the keymap puts it); absent when the keyboard
    // cannot be asked. Used when the key stream was lost and a release may
    // have gone unseen.
    virtual std::optional<bool> isHeld(qint64 keyCode)
    {
        (void)keyCode;
        return std::nullopt;
    }

    // The modifiers held at this moment (the product's device-independent
    // flags); absent when the keyboard cannot be asked.
    virtual std::optional<quint64> heldModifiers() { return std::nullopt; }

    // The product key code whose physical key serves `keyCode` on this
    // system's keyboards: itself for a key of its own; on X11 the right
    // Control key (62) is served by the key that serves fn (63).
    static qint64 servingKeyCode(qint64 keyCode);

    // The session's keyboard (X11 on Linux), made on first use. Holders
    // keep what they were given across a reset.
    static std::shared_ptr<GlobalKeyboard> shared();
    static void resetForTests();
    // Makes `replacement` the shared keyboard until the next reset (a fake).
    static void resetForTests(std::shared_ptr<GlobalKeyboard> replacement);

private:
    static std::shared_ptr<GlobalKeyboard> makeLive();
};
