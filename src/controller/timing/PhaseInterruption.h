#pragma once
// What ended a dictation from outside: a system sleep or the loss of the
// keyboard monitor.
#include "core/EnumTable.h"

enum class PhaseInterruption { sleep, monitor };

struct PhaseInterruptionRow {
    PhaseInterruption value;
    QStringView raw;
};

template <>
struct EnumTable<PhaseInterruption> {
    static constexpr std::array<PhaseInterruptionRow, 2> rows{{
        {PhaseInterruption::sleep, u"sleep"},
        {PhaseInterruption::monitor, u"monitor"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseInterruption>());
