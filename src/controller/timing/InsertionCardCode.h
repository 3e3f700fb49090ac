#pragma once
// Why a dictation's text was shown on a card instead of being typed: the log
// code of the insertion error, or `other` for anything else.
#include "core/EnumTable.h"

#include <exception>
#include <optional>

enum class InsertionCardCode {
    unavailable,
    targetChanged,
    applicationChanged,
    targetUnknown,
    fieldUnreadable,
    noTarget,
    other
};

struct InsertionCardCodeRow {
    InsertionCardCode value;
    QStringView raw;
};

template <>
struct EnumTable<InsertionCardCode> {
    static constexpr std::array<InsertionCardCodeRow, 7> rows{{
        {InsertionCardCode::unavailable, u"unavailable"},
        {InsertionCardCode::targetChanged, u"targetChanged"},
        {InsertionCardCode::applicationChanged, u"applicationChanged"},
        {InsertionCardCode::targetUnknown, u"targetUnknown"},
        {InsertionCardCode::fieldUnreadable, u"fieldUnreadable"},
        {InsertionCardCode::noTarget, u"noTarget"},
        {InsertionCardCode::other, u"other"},
    }};
};
static_assert(enumRowsInDeclarationOrder<InsertionCardCode>());

namespace InsertionCardCodes {
// Absent, or a text that is not one of the insertion errors' codes: `other`.
InsertionCardCode fromLogCode(const std::optional<QString>& logCode);
// An insertion error's code; any other error (one that merely wraps an
// insertion error too) is `other`.
InsertionCardCode fromError(std::exception_ptr error);
}
