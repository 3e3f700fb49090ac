#pragma once
// One input event of the user (or of us) as the input watchers see it.
#include <QtGlobal>
#include <optional>

struct InputEvent {
    // Product event-type numbers.
    enum Type : quint32 {
        leftMouseDown = 1,
        leftMouseUp = 2,
        rightMouseDown = 3,
        rightMouseUp = 4,
        leftMouseDragged = 6,
        rightMouseDragged = 7,
        keyDown = 10,
        keyUp = 11,
        flagsChanged = 12,
        scrollWheel = 22,
        otherMouseDown = 25,
        otherMouseUp = 26,
        otherMouseDragged = 27,
    };

    quint64 timestamp = 0; // nanoseconds of uptime
    quint32 type = 0;
    // The product's key code (KeyPositions); 0 for mouse events.
    qint64 keyCode = 0;
    // KeyPositions::Flags of the modifier keys held after this event.
    quint64 modifierFlags = 0;
    // SyntheticKeyboard::syntheticMarker for events we posted ourselves.
    std::optional<qint64> marker;
    bool isRepeat = false;
    // The physical device the event came from (KeyboardDevices tells its
    // bus); 0 when the watcher cannot say.
    int sourceDevice = 0;

    friend bool operator==(const InputEvent&, const InputEvent&) = default;
};
