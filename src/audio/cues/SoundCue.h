#pragma once
// The cues of the dictation cycle. A cancel has no sound of its own: it
// only silences the cue that is playing.
#include "core/EnumTable.h"

enum class SoundCue { start, stop, cancel, error };

struct SoundCueRow {
    SoundCue value;
    QStringView raw;
    float volume; // 0 for a cue that never plays
};

template <>
struct EnumTable<SoundCue> {
    static constexpr std::array<SoundCueRow, 4> rows{{
        {SoundCue::start, u"start", 0.45f},
        {SoundCue::stop, u"stop", 0.45f},
        {SoundCue::cancel, u"cancel", 0.0f},
        {SoundCue::error, u"error", 0.3f},
    }};
};
static_assert(enumRowsInDeclarationOrder<SoundCue>());

inline float volume(SoundCue cue)
{
    return enumRow(cue).volume;
}
