#pragma once
// Why text that contains numbering stays prose (`restart`: an ordinal list
// repeats a value and stays a list).
#include "core/EnumTable.h"

#include <QString>

namespace LayoutIntent {
enum class Exclusion { narrative, comparison, reason, restart, gate };

struct ExclusionRow {
    Exclusion value;
    QStringView raw;
};
}

template <>
struct EnumTable<LayoutIntent::Exclusion> {
    using Exclusion = LayoutIntent::Exclusion;
    static constexpr std::array<LayoutIntent::ExclusionRow, 5> rows{{
        {Exclusion::narrative, u"narrative"},
        {Exclusion::comparison, u"comparison"},
        {Exclusion::reason, u"reason"},
        {Exclusion::restart, u"restart"},
        {Exclusion::gate, u"gate"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LayoutIntent::Exclusion>());

namespace LayoutIntent {
// The case name, as the cleanup's log and reports spell it.
inline QString rawValue(Exclusion value)
{
    return ::rawValue(value);
}
}
