#pragma once
// Whether a trigger can be used on this desktop: a modifier key alone always
// can; a chord can when no other application holds it (the keyboard is asked
// whether the chord can be grabbed).
#include "product/TriggerKey.h"

class GlobalKeyboard;

namespace ShortcutAvailability {

// Throws TriggerKeyCaptureError (unavailable) when the chord is taken.
void check(const TriggerKey& key);
void check(const TriggerKey& key, GlobalKeyboard& keyboard);

}
