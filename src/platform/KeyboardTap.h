#pragma once
// One live connection to the system-wide key stream. It reports every key,
// modifier, mouse-down and scroll event to its handler and takes from the
// focused application exactly the events the handler says to take, among
// the keys it was told it may have to take (`setTakenKeys`): nothing else is
// ever held back, so a slow or absent answer never blocks other keys.
#include "platform/KeyboardChord.h"

#include <QList>

class KeyboardTap {
public:
    virtual ~KeyboardTap() = default;

    virtual bool isValid() const = 0;
    virtual bool isEnabled() const = 0;
    virtual void enable() = 0;
    // Stops delivery and frees the connection; the tap stays invalid.
    virtual void invalidate() = 0;
    // The keys that may have to be taken from now on, replacing the last list.
    virtual void setTakenKeys(const QList<KeyboardChord>& keys) = 0;
};
