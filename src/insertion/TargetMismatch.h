#pragma once
// Why a text is withheld instead of typed.
#include "core/EnumTable.h"

namespace TextInserter {
enum class TargetMismatch {
    originalAppUnavailable,
    applicationChanged,
    originalFieldUnavailable,
    currentFieldUnavailable,
    fieldChanged,
    fieldRecreatedUnverified,
};
}

struct TargetMismatchRow {
    TextInserter::TargetMismatch value;
    QStringView raw;
};

template <>
struct EnumTable<TextInserter::TargetMismatch> {
    using M = TextInserter::TargetMismatch;
    static constexpr std::array<TargetMismatchRow, 6> rows{{
        {M::originalAppUnavailable, u"originalAppUnavailable"},
        {M::applicationChanged, u"applicationChanged"},
        {M::originalFieldUnavailable, u"originalFieldUnavailable"},
        {M::currentFieldUnavailable, u"currentFieldUnavailable"},
        {M::fieldChanged, u"fieldChanged"},
        {M::fieldRecreatedUnverified, u"fieldRecreatedUnverified"},
    }};
};
static_assert(enumRowsInDeclarationOrder<TextInserter::TargetMismatch>());
