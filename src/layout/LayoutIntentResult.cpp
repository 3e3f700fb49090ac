#include "layout/LayoutIntentResult.h"

namespace LayoutIntent {
std::optional<Exclusion> exclusionFromRaw(const QString& raw)
{
    return ::fromRaw<Exclusion>(raw);
}
}
