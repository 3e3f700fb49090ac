#pragma once
// One event of the system-wide key stream as the trigger-key monitor sees
// it, in the product's vocabulary: its event-type numbers (InputEvent), its
// virtual key codes and its modifier flag word (device-independent bits
// such as Control 0x40000, and the device-dependent bits of right-hand
// modifiers). The keyboard layer maps the real keys to them.
#include "platform/InputEvent.h"

#include <chrono>

struct KeyboardEvent {
    // The tap stopped delivering: its connection to the display was lost.
    static constexpr quint32 tapDisabledByTimeout = 0xFFFFFFFE;
    static constexpr quint32 tapDisabledByUserInput = 0xFFFFFFFF;

    quint32 type = 0; // InputEvent::Type, or one of the two above
    qint64 keyCode = 0;
    quint64 flags = 0;
    bool isRepeat = false;
    std::chrono::nanoseconds timestamp{}; // uptime when the event happened; zero when unknown
    // Posted by this application itself (SyntheticKeyboard): never acted on.
    bool synthetic = false;

    friend bool operator==(const KeyboardEvent&, const KeyboardEvent&) = default;
};
