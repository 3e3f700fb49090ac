#pragma once
// Which time a dictation's stop mark carries: the key event's own time, or
// the moment the stop was reported.
#include "core/EnumTable.h"

enum class PhaseStopClock { event, call };

struct PhaseStopClockRow {
    PhaseStopClock value;
    QStringView raw;
};

template <>
struct EnumTable<PhaseStopClock> {
    static constexpr std::array<PhaseStopClockRow, 2> rows{{
        {PhaseStopClock::event, u"event"},
        {PhaseStopClock::call, u"call"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseStopClock>());
