#include "learning/session/EditGestures.h"

#include "platform/KeyPositions.h"
#include "platform/SyntheticKeyboard.h"

namespace {
using Kind = LearnerInputEvent::Kind;

std::optional<Kind> kindOf(quint32 type)
{
    switch (type) {
    case InputEvent::keyDown:
        return Kind::keyDown;
    case InputEvent::keyUp:
        return Kind::keyUp;
    case InputEvent::flagsChanged:
        return Kind::flagsChanged;
    case InputEvent::leftMouseDown:
    case InputEvent::rightMouseDown:
    case InputEvent::otherMouseDown:
        return Kind::mouseDown;
    case InputEvent::leftMouseUp:
    case InputEvent::rightMouseUp:
    case InputEvent::otherMouseUp:
        return Kind::mouseUp;
    case InputEvent::leftMouseDragged:
    case InputEvent::rightMouseDragged:
    case InputEvent::otherMouseDragged:
        return Kind::mouseDragged;
    default:
        return std::nullopt;
    }
}

bool movesByWord(quint16 code)
{
    return code == KeyPositions::leftArrow || code == KeyPositions::rightArrow || code == KeyPositions::deleteBackward
        || code == KeyPositions::deleteForward;
}
}

std::optional<LearnerInputEvent> EditGestures::translate(const InputEvent& event)
{
    const auto kind = kindOf(event.type);
    if (!kind)
        return std::nullopt;
    LearnerInputEvent out;
    out.kind = *kind;
    out.synthetic = event.marker == SyntheticKeyboard::syntheticMarker;
    out.uptimeMs = event.timestamp / 1000000ull;
    if (!out.isKeyboard())
        return out;
    out.keyCode = event.keyCode >= 0 && event.keyCode <= 0xFFFF ? quint16(event.keyCode) : KeyPositions::unknown;
    out.isRepeat = out.kind == Kind::keyDown && event.isRepeat;
    const quint64 flags = event.modifierFlags;
    quint8 modifiers = 0;
    if (flags & KeyPositions::Flags::control)
        modifiers |= movesByWord(out.keyCode) ? LearnerModifiers::option : LearnerModifiers::command;
    if (flags & KeyPositions::Flags::option)
        modifiers |= LearnerModifiers::option;
    if (flags & KeyPositions::Flags::command)
        modifiers |= LearnerModifiers::control;
    if (flags & KeyPositions::Flags::function)
        modifiers |= LearnerModifiers::function;
    if (out.kind != Kind::flagsChanged && (out.keyCode == KeyPositions::home || out.keyCode == KeyPositions::end)) {
        out.keyCode = out.keyCode == KeyPositions::home ? KeyPositions::leftArrow : KeyPositions::rightArrow;
        modifiers |= LearnerModifiers::command;
    }
    out.modifiers.rawValue = modifiers;
    return out;
}
