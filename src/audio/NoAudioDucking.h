#pragma once
// The ducking used until the application installs a real one, and in the
// simulation, mock and UI-test modes: it leaves the volume alone.
#include "audio/AudioDucking.h"

class NoAudioDucking : public AudioDucking {
public:
    void duck() override { }
    void restore() override { }
};
