#pragma once
// The cues as QSoundEffects on the default output device: each cue's WAV
// file, compiled into the program (":/audio/<cue>.wav"), is loaded once and
// the same effect is restarted for every later cue, so a cue costs no disk
// access after the first time.
#include "audio/cues/CueOutput.h"

#include <QHash>
#include <memory>

class QSoundEffect;

class QtCueOutput final : public CueOutput {
public:
    QtCueOutput();
    ~QtCueOutput() override;

    bool load(SoundCue cue) override;
    void stop(SoundCue cue) override;
    void play(SoundCue cue, float volume) override;

    // Where a cue's sound lives.
    static QString resourcePath(SoundCue cue);

private:
    QHash<SoundCue, std::shared_ptr<QSoundEffect>> m_effects;
};
