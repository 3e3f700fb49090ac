#pragma once
// Short sounds played on the default output by name: a clip is handed over
// once and can then be played any number of times without being sent again.
// Called on the main thread; nothing waits for the sound server beyond the
// bounded connect, so a cue never holds up the caller. A server that is not
// there means silence, not an error: the next play tries again.
#include "platform/SampleClip.h"

#include <QString>
#include <memory>

class SamplePlayback {
public:
    virtual ~SamplePlayback() = default;

    // Keeps `clip` under `name` (a short ASCII word: letters, digits, '-');
    // handing over the same name again replaces it.
    virtual void upload(const QString& name, const SampleClip& clip) = 0;
    // Plays the clip from its beginning at `volume` (0...1, linear); a clip
    // still on its way to the server plays when it arrives.
    virtual void play(const QString& name, float volume) = 0;
    // Silences what play() started under `name` and drops a play still
    // waiting for its clip; harmless when nothing sounds.
    virtual void stop(const QString& name) = 0;

    // This machine's sound server (platform/linux).
    static std::unique_ptr<SamplePlayback> makeLive();
};
