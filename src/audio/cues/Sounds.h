#pragma once
// The short cues of the dictation cycle: a start cue when recording begins,
// a stop cue when it ends, an error cue with refusals and error notices, and
// for a cancel only silence (the cue that was playing stops). Called on the
// main thread; the controller's default sound player calls play().
#include "audio/cues/SoundCue.h"

#include <chrono>
#include <memory>

class Clock;
class CueOutput;
class Settings;

namespace Sounds {

using Kind = SoundCue;

// The stop cue of a preview follows its start cue after this.
inline constexpr std::chrono::milliseconds previewGap{650};

// Plays the cue if the user wants sounds (the "playSounds" setting, read at
// each call). Any call first stops the cue that was playing, so a cancel or
// a call with sounds off still silences it.
void play(Kind kind);

// The start cue, then the stop cue previewGap later, whatever the setting;
// a play() or another preview in between drops the pending stop cue.
void previewMinimalPair();

// Back to the live output and clock, nothing loaded.
void resetForTests();
// Until the next reset `output` plays the cues, `clock` times the preview
// and `settings` says whether the user wants sounds.
void resetForTests(std::unique_ptr<CueOutput> output, Clock& clock, Settings& settings);

}
