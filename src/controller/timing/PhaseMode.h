#pragma once
// The cleanup mode of a dictation: its dictation mode, or `translate` when
// it is translated.
#include "core/EnumTable.h"

enum class PhaseMode { verbatim, light, clean, rewrite, translate };

struct PhaseModeRow {
    PhaseMode value;
    QStringView raw;
};

template <>
struct EnumTable<PhaseMode> {
    static constexpr std::array<PhaseModeRow, 5> rows{{
        {PhaseMode::verbatim, u"verbatim"},
        {PhaseMode::light, u"light"},
        {PhaseMode::clean, u"clean"},
        {PhaseMode::rewrite, u"rewrite"},
        {PhaseMode::translate, u"translate"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseMode>());

enum class DictationMode;

namespace PhaseModes {
// The dictation mode of the same name.
PhaseMode of(DictationMode mode);
}
