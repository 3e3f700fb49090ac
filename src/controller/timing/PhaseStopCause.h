#pragma once
// What ended a dictation's recording, for its phase-timing line.
#include "core/EnumTable.h"

enum class PhaseStopCause {
    keyUp, // the held trigger key was released
    handsFree, // a hands-free recording was stopped with the trigger key
    bar, // the overlay bar's stop button
    silence, // the silence monitor
    maxDuration, // the maximum-duration timer
    timer, // a timed stop of a test run
    monitor, // the keyboard monitor had been off and a release was missed
    replay, // a saved recording was replayed; there was no live stop
};

struct PhaseStopCauseRow {
    PhaseStopCause value;
    QStringView raw;
};

template <>
struct EnumTable<PhaseStopCause> {
    static constexpr std::array<PhaseStopCauseRow, 8> rows{{
        {PhaseStopCause::keyUp, u"keyUp"},
        {PhaseStopCause::handsFree, u"handsFree"},
        {PhaseStopCause::bar, u"bar"},
        {PhaseStopCause::silence, u"silence"},
        {PhaseStopCause::maxDuration, u"maxDuration"},
        {PhaseStopCause::timer, u"timer"},
        {PhaseStopCause::monitor, u"monitor"},
        {PhaseStopCause::replay, u"replay"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseStopCause>());
