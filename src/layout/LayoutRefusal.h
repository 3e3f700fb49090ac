#pragma once
// Why the check would not repair a rewrite's layout.
#include "core/EnumTable.h"

#include <QString>

namespace LayoutStructure {
enum class Refusal { trailing, intro, basic, scope, sticky, tokens, count, idempotence };

struct RefusalRow {
    Refusal value;
    QStringView raw;
};
}

template <>
struct EnumTable<LayoutStructure::Refusal> {
    using Refusal = LayoutStructure::Refusal;
    static constexpr std::array<LayoutStructure::RefusalRow, 8> rows{{
        {Refusal::trailing, u"trailing"},
        {Refusal::intro, u"intro"},
        {Refusal::basic, u"basic"},
        {Refusal::scope, u"scope"},
        {Refusal::sticky, u"sticky"},
        {Refusal::tokens, u"tokens"},
        {Refusal::count, u"count"},
        {Refusal::idempotence, u"idempotence"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LayoutStructure::Refusal>());

namespace LayoutStructure {
// The case name, as the cleanup's log and reports spell it.
inline QString rawValue(Refusal value)
{
    return ::rawValue(value);
}
}
