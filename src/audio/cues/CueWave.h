#pragma once
// A cue's WAV file read into a clip: a RIFF WAVE file with a format chunk of
// 16-bit integer PCM (one or two channels) and a data chunk; other chunks are
// passed over. Anything else is refused with the reason, never guessed at:
// the cue files are our own, so a refusal means a broken build.
#include "platform/SampleClip.h"

#include <QByteArrayView>
#include <QString>

struct CueWave {
    // Cues are short; a larger file is refused before it is read.
    static constexpr qsizetype maxBytes = 2 * 1024 * 1024;

    SampleClip clip;
    // Why the bytes are no cue; empty when `clip` holds the sound.
    QString refusal;

    bool ok() const { return refusal.isEmpty(); }

    static CueWave parse(QByteArrayView bytes);
    // Reads and parses the file at `path` (a resource path too).
    static CueWave read(const QString& path);
};
