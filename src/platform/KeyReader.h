#pragma once
// Reads the key events a toolkit delivers to one of our own windows (its
// native scan code and key symbol) as the product's key events: virtual key
// code, event type and the flag word of the modifiers held, as the
// trigger-key monitor sees them. One reader per window that records keys:
// it remembers which modifiers are down.
#include "platform/KeyboardEvent.h"

class KeyReader {
public:
    virtual ~KeyReader() = default;

    virtual KeyboardEvent read(quint32 nativeScanCode, quint32 nativeSymbol, bool press, bool isAutoRepeat) = 0;
    // Forgets the modifiers held (the window lost the keyboard).
    virtual void reset() = 0;
};
