#pragma once
// Who cancelled a dictation, read from the controller's cancel reason.
#include "core/EnumTable.h"

enum class CancelCode { escape, button, keyChord, setup, other };

struct CancelCodeRow {
    CancelCode value;
    QStringView raw;
};

template <>
struct EnumTable<CancelCode> {
    static constexpr std::array<CancelCodeRow, 5> rows{{
        {CancelCode::escape, u"escape"},
        {CancelCode::button, u"button"},
        {CancelCode::keyChord, u"keyChord"},
        {CancelCode::setup, u"setup"},
        {CancelCode::other, u"other"},
    }};
};
static_assert(enumRowsInDeclarationOrder<CancelCode>());

namespace CancelCodes {
// "Esc", "Cancel" (the overlay's button), "key chord", the setup flow's
// reasons; compared exactly, anything else is `other`.
CancelCode fromReason(const QString& reason);
}
