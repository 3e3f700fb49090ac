#pragma once
// An in-memory sound server for tests and --mock: a table of sources, a
// default input and a status that tests set. Its streams deliver only what
// a test pushes through FakeAudioInputStream::deliver.
#include "platform/AudioInputSystem.h"

#include <mutex>

class FakeAudioInputStream;

class FakeAudioInputSystem : public AudioInputSystem {
public:
    std::optional<std::vector<AudioSourceInfo>> sources() override;
    std::optional<uint32_t> defaultSourceID() override;
    MicrophoneStatus microphoneStatus() override;
    std::unique_ptr<AudioInputStream> makeStream() override;

    // Absent sources: the server cannot be asked.
    void setSources(std::optional<std::vector<AudioSourceInfo>> sources);
    void setDefaultSourceID(std::optional<uint32_t> id);
    void setMicrophoneStatus(MicrophoneStatus status);
    std::optional<AudioSourceInfo> source(uint32_t id);
    // The stream made last, while it exists.
    FakeAudioInputStream* lastStream();

private:
    friend class FakeAudioInputStream;
    std::mutex m_mutex;
    std::optional<std::vector<AudioSourceInfo>> m_sources = std::vector<AudioSourceInfo>{};
    std::optional<uint32_t> m_defaultSource;
    MicrophoneStatus m_status = MicrophoneStatus::authorised;
    FakeAudioInputStream* m_lastStream = nullptr;
};
