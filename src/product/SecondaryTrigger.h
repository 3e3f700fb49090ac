#pragma once
// An optional second right-hand modifier key that also triggers dictation.
#include "core/EnumTable.h"
#include "product/TriggerKey.h"

enum class SecondaryTrigger { none, rightOption, rightCommand, rightControl };

struct SecondaryTriggerRow {
    SecondaryTrigger value;
    QStringView raw;
    QStringView title;
};

template <>
struct EnumTable<SecondaryTrigger> {
    static constexpr std::array<SecondaryTriggerRow, 4> rows{{
        {SecondaryTrigger::none, u"none", u"None"},
        {SecondaryTrigger::rightOption, u"rightOption", u"Right Option (\u2325)"},
        {SecondaryTrigger::rightCommand, u"rightCommand", u"Right Command (\u2318)"},
        {SecondaryTrigger::rightControl, u"rightControl", u"Right Control (\u2303)"},
    }};
};
static_assert(enumRowsInDeclarationOrder<SecondaryTrigger>());

inline std::optional<TriggerKey> triggerKey(SecondaryTrigger e)
{
    switch (e) {
    case SecondaryTrigger::none:
        return std::nullopt;
    case SecondaryTrigger::rightOption:
        return TriggerKey::rightOption;
    case SecondaryTrigger::rightCommand:
        return TriggerKey::rightCommand;
    case SecondaryTrigger::rightControl:
        break;
    }
    return TriggerKey::rightControl;
}
