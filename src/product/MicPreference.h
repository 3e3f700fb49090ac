#pragma once
// Which microphone recording uses.
#include "core/EnumTable.h"

enum class MicPreference { builtIn, systemDefault };

struct MicPreferenceRow {
    MicPreference value;
    QStringView raw;
    QStringView title;
};

template <>
struct EnumTable<MicPreference> {
    static constexpr std::array<MicPreferenceRow, 2> rows{{
        {MicPreference::builtIn, u"builtIn", u"Prefer the built-in microphone (avoids low-quality Bluetooth mics)"},
        {MicPreference::systemDefault, u"systemDefault", u"System default input"},
    }};
};
static_assert(enumRowsInDeclarationOrder<MicPreference>());
