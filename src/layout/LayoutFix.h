#pragma once
// A layout repair the check made to a rewrite.
#include "core/EnumTable.h"

#include <QString>

namespace LayoutStructure {
enum class Fix { ordinal, task, letter, detach };

struct FixRow {
    Fix value;
    QStringView raw;
};
}

template <>
struct EnumTable<LayoutStructure::Fix> {
    using Fix = LayoutStructure::Fix;
    static constexpr std::array<LayoutStructure::FixRow, 4> rows{{
        {Fix::ordinal, u"ordinal"},
        {Fix::task, u"task"},
        {Fix::letter, u"letter"},
        {Fix::detach, u"detach"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LayoutStructure::Fix>());

namespace LayoutStructure {
// The case name, as the cleanup's log and reports spell it.
inline QString rawValue(Fix value)
{
    return ::rawValue(value);
}
}
