#pragma once
// The delay of the live transcription model: shorter gives text earlier with
// more revisions, longer gives better text later. The raw value is what the
// live session request carries.
#include "core/EnumTable.h"

enum class LiveDelay { minimal, low, medium, high, xhigh };

struct LiveDelayRow {
    LiveDelay value;
    QStringView raw;
    QStringView title;
};

template <>
struct EnumTable<LiveDelay> {
    static constexpr std::array<LiveDelayRow, 5> rows{{
        {LiveDelay::minimal, u"minimal", u"Minimal \u2014 earliest text, most revisions"},
        {LiveDelay::low, u"low", u"Low (recommended)"},
        {LiveDelay::medium, u"medium", u"Medium"},
        {LiveDelay::high, u"high", u"High"},
        {LiveDelay::xhigh, u"xhigh", u"Extra high \u2014 best quality, slowest"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LiveDelay>());
