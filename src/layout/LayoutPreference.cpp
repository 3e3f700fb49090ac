#include "layout/LayoutPreference.h"

namespace LayoutPreference {
bool userControlsLayout(const Request& request)
{
    if (!request.rewritePromptOverride.value_or(QString()).trimmed().isEmpty())
        return true;
    if (request.fullRewriteOverride)
        return true;
    return !request.customInstructions.trimmed().isEmpty();
}
}
