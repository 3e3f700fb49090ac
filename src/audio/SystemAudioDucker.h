#pragma once
// Lowers the default output device to a quarter of its volume while the user
// dictates and puts it back afterwards, but only when nobody touched the
// volume in between. The state needed to put it back is saved in the user
// defaults as soon as the volume is lowered, so the next launch can restore
// it after a crash. Called on the main thread only.
#include "audio/AudioDucking.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

class DefaultsStore;
class OutputVolumeControl;

class SystemAudioDucker : public AudioDucking {
public:
    struct State {
        QString uid;
        float original = 0;
        std::optional<float> target;

        bool operator==(const State&) const = default;
    };

    static constexpr float duckedFraction = 0.25f;
    static constexpr double unchangedTolerance = 1.0 / (1 << 20);
    static const QString savedKey;

    // The product's ducker: it works on the process's output-volume control
    // (OutputVolumeControl::shared(), asked at every call).
    SystemAudioDucker(std::shared_ptr<DefaultsStore> defaults, std::function<bool()> enabled);
    SystemAudioDucker(std::shared_ptr<OutputVolumeControl> control, std::shared_ptr<DefaultsStore> defaults,
                      std::function<bool()> enabled);

    bool isDucked() const { return m_ducked.has_value(); }

    void duck() override;
    void restore() override;
    void recoverAfterUnexpectedExit();

private:
    enum class PutBack { done, notDone, deviceGone, neverTouched };

    OutputVolumeControl& control() const;
    PutBack putBack(const State& state);
    void save(const State& state);
    std::optional<State> savedState() const;
    bool hasSavedKey() const;
    void dropSaved(const QString& reason);

    std::shared_ptr<OutputVolumeControl> m_control; // null: the shared control
    std::shared_ptr<DefaultsStore> m_defaults;
    std::function<bool()> m_enabled;
    std::optional<State> m_ducked;
};
