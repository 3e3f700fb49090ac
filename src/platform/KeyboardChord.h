#pragma once
// A key the trigger-key monitor may have to take from the focused
// application: a product key code with exact device-independent modifiers,
// or with any modifiers.
#include <QtGlobal>
#include <optional>

struct KeyboardChord {
    qint64 keyCode = 0;
    std::optional<quint64> modifiers; // absent: whatever modifiers are held

    friend bool operator==(const KeyboardChord&, const KeyboardChord&) = default;
};
