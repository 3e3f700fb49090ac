#pragma once
// The one table between this desktop's edit gestures and the ones learning
// sessions reason about. The sessions were designed around the gestures of
// a keyboard with Command and Option keys; here:
//
// | here                          | learner sees            |
// |-------------------------------|-------------------------|
// | Ctrl+Z, Ctrl+X, Ctrl+V, Ctrl+…| Command+Z, X, V, …      |
// | Ctrl+Left/Right, Ctrl+BkSp/Del| Option+arrow, Option+Del|
// | Home, End                     | Command+Left, +Right    |
// | Alt+…                         | Option+…                |
// | Super+…                       | Control+… (not an edit) |
//
// Shift has no member, as on the learner's side.
#include "learning/session/LearnerInputEvent.h"
#include "platform/InputEvent.h"

#include <optional>

namespace EditGestures {
// The event a session sees for a platform event; absent for events the
// sessions do not watch (scrolling).
std::optional<LearnerInputEvent> translate(const InputEvent& event);
}
