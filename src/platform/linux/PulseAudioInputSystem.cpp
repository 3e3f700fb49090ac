#include "platform/linux/PulseAudioInputSystem.h"

#include "platform/SoundServerError.h"
#include "platform/linux/PulseConnection.h"
#include "platform/linux/PulseInputStream.h"

PulseAudioInputSystem::PulseAudioInputSystem()
    : m_connection(std::make_unique<PulseConnection>())
{
}

PulseAudioInputSystem::~PulseAudioInputSystem() = default;

std::optional<std::vector<AudioSourceInfo>> PulseAudioInputSystem::sources()
{
    std::lock_guard lock(m_mutex);
    try {
        return m_connection->sources();
    } catch (const SoundServerError&) {
        return std::nullopt;
    }
}

std::optional<uint32_t> PulseAudioInputSystem::defaultSourceID()
{
    std::lock_guard lock(m_mutex);
    try {
        const auto source = m_connection->sourceNamed(m_connection->defaultSourceName());
        if (!source)
            return std::nullopt;
        return source->id;
    } catch (const SoundServerError&) {
        return std::nullopt;
    }
}

AudioInputSystem::MicrophoneStatus PulseAudioInputSystem::microphoneStatus()
{
    std::lock_guard lock(m_mutex);
    try {
        m_connection->ensureConnected();
        return MicrophoneStatus::authorised;
    } catch (const SoundServerError&) {
        return MicrophoneStatus::denied;
    }
}

std::unique_ptr<AudioInputStream> PulseAudioInputSystem::makeStream()
{
    return std::make_unique<PulseInputStream>();
}

std::shared_ptr<AudioInputSystem> AudioInputSystem::makeLive()
{
    return std::make_shared<PulseAudioInputSystem>();
}
