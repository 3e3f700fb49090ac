#include "platform/fake/FakeAudioInputSystem.h"

#include "platform/fake/FakeAudioInputStream.h"

std::optional<std::vector<AudioSourceInfo>> FakeAudioInputSystem::sources()
{
    std::lock_guard lock(m_mutex);
    return m_sources;
}

std::optional<uint32_t> FakeAudioInputSystem::defaultSourceID()
{
    std::lock_guard lock(m_mutex);
    return m_defaultSource;
}

AudioInputSystem::MicrophoneStatus FakeAudioInputSystem::microphoneStatus()
{
    std::lock_guard lock(m_mutex);
    return m_status;
}

std::unique_ptr<AudioInputStream> FakeAudioInputSystem::makeStream()
{
    auto stream = std::make_unique<FakeAudioInputStream>(*this);
    std::lock_guard lock(m_mutex);
    m_lastStream = stream.get();
    return stream;
}

void FakeAudioInputSystem::setSources(std::optional<std::vector<AudioSourceInfo>> sources)
{
    std::lock_guard lock(m_mutex);
    m_sources = std::move(sources);
}

void FakeAudioInputSystem::setDefaultSourceID(std::optional<uint32_t> id)
{
    std::lock_guard lock(m_mutex);
    m_defaultSource = id;
}

void FakeAudioInputSystem::setMicrophoneStatus(MicrophoneStatus status)
{
    std::lock_guard lock(m_mutex);
    m_status = status;
}

std::optional<AudioSourceInfo> FakeAudioInputSystem::source(uint32_t id)
{
    std::lock_guard lock(m_mutex);
    if (!m_sources)
        return std::nullopt;
    for (const auto& source : *m_sources)
        if (source.id == id)
            return source;
    return std::nullopt;
}

FakeAudioInputStream* FakeAudioInputSystem::lastStream()
{
    std::lock_guard lock(m_mutex);
    return m_lastStream;
}
