#pragma once
// What makes a cue audible: the live one plays the product's cue files on
// the default output device; tests put a recording one in its place.
// Called on the main thread.
#include "audio/cues/SoundCue.h"

class CueOutput {
public:
    virtual ~CueOutput() = default;
    // Loads the cue's sound once; false when it has none (asked again at
    // the next request, nothing is kept).
    virtual bool load(SoundCue cue) = 0;
    // Stops the cue if it sounds; harmless otherwise.
    virtual void stop(SoundCue cue) = 0;
    // Plays the loaded cue from its beginning.
    virtual void play(SoundCue cue, float volume) = 0;
};
