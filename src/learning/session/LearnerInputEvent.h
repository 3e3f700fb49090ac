#pragma once
// One key or mouse event as the learning sessions see it. Key codes are the
// product's (platform/KeyPositions); mouse events carry code 0 and no
// modifiers.
#include "learning/session/LearnerModifiers.h"

struct LearnerInputEvent {
    enum class Kind { keyDown, keyUp, flagsChanged, mouseDown, mouseUp, mouseDragged };

    Kind kind = Kind::keyDown;
    quint16 keyCode = 0;
    bool isRepeat = false;
    // Posted by this application itself (its synthetic-event marker).
    bool synthetic = false;
    quint64 uptimeMs = 0;
    LearnerModifiers modifiers;

    bool isKeyboard() const { return kind == Kind::keyDown || kind == Kind::keyUp || kind == Kind::flagsChanged; }
    friend bool operator==(const LearnerInputEvent&, const LearnerInputEvent&) = default;
};
