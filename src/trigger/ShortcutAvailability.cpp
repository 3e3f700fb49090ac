#include "trigger/ShortcutAvailability.h"

#include "platform/GlobalKeyboard.h"
#include "product/SharedProduct.h"
#include "product/TriggerKeyCaptureError.h"

namespace ShortcutAvailability {

void check(const TriggerKey& key)
{
    check(key, *GlobalKeyboard::shared());
}

void check(const TriggerKey& key, GlobalKeyboard& keyboard)
{
    if (key.isModifierOnly())
        return;
    if (!keyboard.isFree(key.keyCode(), key.shortcutModifiers())) {
        throw TriggerKeyCaptureError::unavailable(QStringLiteral("another application holds the chord"),
                                                  SharedProduct::Copy::shortcutUnavailable);
    }
}

}
