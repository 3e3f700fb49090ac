#include "audio/cues/Sounds.h"

#include "audio/cues/CueOutput.h"
#include "audio/cues/SampleCueOutput.h"

#include "core/shared/SharedSlot.h"
#include "core/time/LiveClock.h"
#include "product/Settings.h"

#include <QSet>
#include <optional>

namespace Sounds {

namespace {

// The cue player's state: what is loaded, the cue most recently started
// (so the next call can stop it) and a count of calls, which lets a delayed
// preview cue find out that something else played since.
struct CuePlayer {
    std::unique_ptr<CueOutput> output;
    Clock* clock = nullptr;
    Settings* settings = nullptr;
    QSet<Kind> loaded;
    std::optional<Kind> active;
    quint64 sequence = 0;

    void stopActive()
    {
        if (active)
            output->stop(*active);
    }

    void playClip(Kind kind)
    {
        if (!loaded.contains(kind)) {
            if (!output->load(kind))
                return; // no sound: nothing plays, the next request looks again
            loaded.insert(kind);
        }
        stopActive();
        // The same cue still sounding starts again from the beginning.
        output->stop(kind);
        active = kind;
        output->play(kind, volume(kind));
    }
};

SharedSlot<CuePlayer>& slot()
{
    static SharedSlot<CuePlayer> shared;
    return shared;
}

void endPlayer()
{
    const auto player = slot().take();
}

CuePlayer& player()
{
    SharedInstances::registerReset(static_cast<void (*)()>(&resetForTests));
    // Its output holds a sound-server connection and that connection's
    // thread: they end with the application, while it still exists.
    return *slot().get(
        [] {
            auto made = std::make_shared<CuePlayer>();
            made->output = std::make_unique<SampleCueOutput>();
            made->clock = &LiveClock::shared();
            made->settings = &Settings::shared();
            return made;
        },
        &endPlayer);
}

}

void play(Kind kind)
{
    CuePlayer& cues = player();
    ++cues.sequence;
    cues.stopActive();
    if (!cues.settings->playSounds() || kind == Kind::cancel)
        return;
    cues.playClip(kind);
}

void previewMinimalPair()
{
    CuePlayer& cues = player();
    const quint64 sequence = ++cues.sequence;
    cues.stopActive();
    cues.playClip(Kind::start);
    // Held weakly: a player ended or replaced meanwhile plays nothing.
    cues.clock->schedule(previewGap, [sequence, weak = std::weak_ptr<CuePlayer>(slot().peek())] {
        const auto current = weak.lock();
        if (current && current->sequence == sequence)
            current->playClip(Kind::stop);
    });
}

void resetForTests()
{
    endPlayer();
}

void resetForTests(std::unique_ptr<CueOutput> output, Clock& clock, Settings& settings)
{
    auto replacement = std::make_shared<CuePlayer>();
    replacement->output = std::move(output);
    replacement->clock = &clock;
    replacement->settings = &settings;
    const auto previous = slot().replace(std::move(replacement));
    SharedInstances::registerReset(static_cast<void (*)()>(&resetForTests));
    // A live output given here ends like the application's own.
    SharedInstances::endWithApplication(&endPlayer);
}

}
