#pragma once
// A capture stream of FakeAudioInputSystem: it records the calls made on it
// and hands the reader exactly what a test delivers.
#include "platform/AudioInputStream.h"

#include <mutex>

class FakeAudioInputSystem;

class FakeAudioInputStream : public AudioInputStream {
public:
    explicit FakeAudioInputStream(FakeAudioInputSystem& system);
    ~FakeAudioInputStream() override;

    void prepare() override { }
    uint32_t sourceID() override;
    AudioInputFormat sourceFormat() override;
    AudioInputFormat streamFormat() override;
    bool isBluetooth() override;
    void selectSource(uint32_t id) override;
    void setRequestedFormat(std::optional<AudioInputFormat> format) override;
    void setReader(Reader reader) override;
    void start() override;
    void stop() override;
    bool isRunning() override;
    void setOnChange(std::function<void()> onChange) override;

    // Calls the reader on the caller's thread, as the audio thread would.
    void deliver(const float* samples, uint32_t frames);
    void reportChange();

private:
    FakeAudioInputSystem& m_system;
    std::mutex m_mutex;
    uint32_t m_selected = 0;
    std::optional<AudioInputFormat> m_requested;
    bool m_running = false;
    Reader m_reader;
    std::function<void()> m_onChange;
};
