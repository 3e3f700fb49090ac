#pragma once
// The cues as the sound server's samples on the default output: each cue's
// WAV file, compiled into the program (":/audio/<cue>.wav"), is read once and
// handed to the platform's SamplePlayback, which keeps it on the server, so
// every later cue costs one small request and no disk access.
#include "audio/cues/CueOutput.h"

#include <QString>
#include <memory>

class SamplePlayback;

class SampleCueOutput final : public CueOutput {
public:
    // The live output on this machine's sound server.
    SampleCueOutput();
    explicit SampleCueOutput(std::unique_ptr<SamplePlayback> playback);
    ~SampleCueOutput() override;

    bool load(SoundCue cue) override;
    void stop(SoundCue cue) override;
    void play(SoundCue cue, float volume) override;

    // Where a cue's sound lives.
    static QString resourcePath(SoundCue cue);

private:
    std::unique_ptr<SamplePlayback> m_playback;
};
