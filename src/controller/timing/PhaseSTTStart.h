#pragma once
// How a dictation's speech-to-text session was obtained.
#include "core/EnumTable.h"

enum class PhaseSTTStart {
    warm, // the warm connection kept between dictations was reused
    freshSettings, // a warm one existed but its configuration or hints differ
    freshClosed, // a warm one with the same configuration was no longer usable
    freshNone, // there was no warm connection
    replay, // a saved recording replayed through a new session
};

struct PhaseSTTStartRow {
    PhaseSTTStart value;
    QStringView raw;
    QStringView word;
};

template <>
struct EnumTable<PhaseSTTStart> {
    static constexpr std::array<PhaseSTTStartRow, 5> rows{{
        {PhaseSTTStart::warm, u"warm", u"warm"},
        {PhaseSTTStart::freshSettings, u"freshSettings", u"fresh-settings"},
        {PhaseSTTStart::freshClosed, u"freshClosed", u"fresh-closed"},
        {PhaseSTTStart::freshNone, u"freshNone", u"fresh-none"},
        {PhaseSTTStart::replay, u"replay", u"replay"},
    }};
};
static_assert(enumRowsInDeclarationOrder<PhaseSTTStart>());
