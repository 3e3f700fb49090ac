#pragma once
// The sound server of this machine, reached through libpulse (PipeWire
// answers the same protocol). Device queries share one connection that is
// re-made when it has dropped; each capture stream has its own.
#include "platform/AudioInputSystem.h"

#include <memory>
#include <mutex>

class PulseConnection;

class PulseAudioInputSystem : public AudioInputSystem {
public:
    PulseAudioInputSystem();
    ~PulseAudioInputSystem() override;

    std::optional<std::vector<AudioSourceInfo>> sources() override;
    std::optional<uint32_t> defaultSourceID() override;
    MicrophoneStatus microphoneStatus() override;
    std::unique_ptr<AudioInputStream> makeStream() override;

private:
    std::mutex m_mutex;
    std::unique_ptr<PulseConnection> m_connection;
};
