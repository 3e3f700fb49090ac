#pragma once
// A layout the rewrite got wrong and the check only reports.
#include "core/EnumTable.h"

#include <QString>

namespace LayoutStructure {
enum class Mismatch { itemCount, numbering, introAdded, afterthoughtAsItem };

struct MismatchRow {
    Mismatch value;
    QStringView raw;
};
}

template <>
struct EnumTable<LayoutStructure::Mismatch> {
    using Mismatch = LayoutStructure::Mismatch;
    static constexpr std::array<LayoutStructure::MismatchRow, 4> rows{{
        {Mismatch::itemCount, u"itemCount"},
        {Mismatch::numbering, u"numbering"},
        {Mismatch::introAdded, u"introAdded"},
        {Mismatch::afterthoughtAsItem, u"afterthoughtAsItem"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LayoutStructure::Mismatch>());

namespace LayoutStructure {
// The case name, as the cleanup's log and reports spell it.
inline QString rawValue(Mismatch value)
{
    return ::rawValue(value);
}
}
