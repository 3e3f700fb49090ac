#pragma once
// When the fn trigger needs a word of warning: only while fn is the trigger
// and the desktop itself assigns the key an action. A desktop that keeps no
// such setting (X11 has none: Right Control stands in for fn and a lone
// modifier cannot be taken from us) gives no reason to warn; where the
// setting exists, anything but "Do Nothing" (0), an unreadable value
// included, is a conflict.
#include "product/TriggerKey.h"

#include <QString>
#include <optional>

namespace FnConflict {

inline const QString warning = QStringLiteral(
    "Check Keyboard settings: set \u201CPress Fn / \U0001F310 key to\u201D to \u201CDo Nothing\u201D so the key is "
    "free for dictation.");

// `desktopHasSetting` false: the desktop keeps no fn-key action at all.
bool warns(const TriggerKey& trigger, bool desktopHasSetting, std::optional<int> fnAction);

}
