#include "trigger/ShortcutLabels.h"

#include "platform/GlobalKeyboard.h"
#include "product/TriggerKey.h"

namespace ShortcutLabels {

void install()
{
    const std::shared_ptr<GlobalKeyboard> keyboard = GlobalKeyboard::shared();
    TriggerKey::setLayoutLabels([keyboard](qint64 code) -> std::optional<QString> {
        // Only the character keys of the main block depend on the layout
        // (10 is the extra key of ISO keyboards, which has none of its own).
        if (code < 0 || code > 50 || code == 10)
            return std::nullopt;
        return keyboard->layoutLabel(code);
    });
}

}
