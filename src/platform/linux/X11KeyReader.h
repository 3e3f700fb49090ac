#pragma once
// The product's view of X key events: the key table's code for each key and
// the flag word of the modifiers held, tracked from the presses and releases
// seen. Used by the keyboard tap and by our own windows that record keys.
#include "platform/KeyReader.h"

#include <QHash>
#include <QSet>

class X11KeyReader final : public KeyReader {
public:
    KeyboardEvent read(quint32 xKeyCode, quint32 keysym, bool press, bool isAutoRepeat) override;
    void reset() override;

    // A key's own event that should not change the user's modifiers (our
    // synthetic keystrokes): read without tracking.
    KeyboardEvent readUntracked(quint32 xKeyCode, quint32 keysym, bool press, bool isAutoRepeat);
    // The flag word of the modifiers held now.
    quint64 flags() const;

private:
    KeyboardEvent make(quint32 xKeyCode, quint32 keysym, bool press, bool isAutoRepeat, bool track);

    QSet<quint32> m_down;
    QHash<quint32, quint64> m_modifiers;
    bool m_capsLock = false;
};
