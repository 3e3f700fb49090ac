#pragma once
// What one model call of a cleanup was for, read from its call label.
#include "core/EnumTable.h"

enum class CallKind { rewrite, verify, repair, light, clean, other };

struct CallKindRow {
    CallKind value;
    QStringView raw;
};

template <>
struct EnumTable<CallKind> {
    static constexpr std::array<CallKindRow, 6> rows{{
        {CallKind::rewrite, u"rewrite"},
        {CallKind::verify, u"verify"},
        {CallKind::repair, u"repair"},
        {CallKind::light, u"light"},
        {CallKind::clean, u"clean"},
        {CallKind::other, u"other"},
    }};
};
static_assert(enumRowsInDeclarationOrder<CallKind>());
