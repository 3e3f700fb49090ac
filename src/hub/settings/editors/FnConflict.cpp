#include "hub/settings/editors/FnConflict.h"

namespace FnConflict {

bool warns(const TriggerKey& trigger, bool desktopHasSetting, std::optional<int> fnAction)
{
    if (trigger.rawValue() != TriggerKey::fn.rawValue() || !desktopHasSetting)
        return false;
    return fnAction != 0;
}

}
