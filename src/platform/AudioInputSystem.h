#pragma once
// The sound server as the product needs it: the list of inputs with their
// properties, the default input, whether we may record at all, and capture
// streams.
#include "platform/AudioSourceInfo.h"

#include <memory>
#include <optional>
#include <vector>

class AudioInputStream;

class AudioInputSystem {
public:
    // The same numbers the product uses for a microphone permission.
    enum class MicrophoneStatus { notDetermined = 0, restricted = 1, denied = 2, authorised = 3 };

    virtual ~AudioInputSystem() = default;

    // Absent when the server cannot be asked.
    virtual std::optional<std::vector<AudioSourceInfo>> sources() = 0;
    virtual std::optional<uint32_t> defaultSourceID() = 0;
    // There is no per-application microphone permission on Linux: authorised
    // when the server accepts us, denied when it refuses or cannot be reached.
    virtual MicrophoneStatus microphoneStatus() = 0;
    virtual std::unique_ptr<AudioInputStream> makeStream() = 0;

    // The sound server the product asks: made on first use as this machine's
    // (PULSE_SERVER or the session's). Holders keep what they were given
    // across a reset.
    static std::shared_ptr<AudioInputSystem> shared();
    // Forgets the shared server; the next shared() makes a new one.
    static void resetForTests();
    // Makes `replacement` the shared server until the next reset (a fake).
    static void resetForTests(std::shared_ptr<AudioInputSystem> replacement);

private:
    // This machine's sound server (platform/linux).
    static std::shared_ptr<AudioInputSystem> makeLive();
};
