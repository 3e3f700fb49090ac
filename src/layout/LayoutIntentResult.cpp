#include "layout/LayoutIntentResult.h"

using namespace Qt::Literals::StringLiterals;

namespace LayoutIntent {
QString rawValue(Exclusion exclusion)
{
    switch (exclusion) {
    case Exclusion::narrative:
        return u"narrative"_s;
    case Exclusion::comparison:
        return u"comparison"_s;
    case Exclusion::reason:
        return u"reason"_s;
    case Exclusion::restart:
        return u"restart"_s;
    case Exclusion::gate:
        return u"gate"_s;
    }
    return {};
}

std::optional<Exclusion> exclusionFromRaw(const QString& raw)
{
    for (const Exclusion e :
         {Exclusion::narrative, Exclusion::comparison, Exclusion::reason, Exclusion::restart, Exclusion::gate}) {
        if (rawValue(e) == raw)
            return e;
    }
    return std::nullopt;
}
}
