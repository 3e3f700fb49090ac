#pragma once
// The live engine: one capture stream of the sound server. A sound server
// that refuses us or does not answer becomes
// AudioError::soundServerUnavailable; other platform failures pass through.
#include "audio/AudioCaptureEngine.h"

#include <memory>
#include <mutex>

class AudioInputSystem;
class AudioInputStream;

class MicrophoneCaptureEngine : public AudioCaptureEngine {
public:
    explicit MicrophoneCaptureEngine(std::shared_ptr<AudioInputSystem> system);
    ~MicrophoneCaptureEngine() override;

    bool isRunning() override;
    uint32_t deviceID() override;
    AudioFormat inputFormat() override;
    AudioFormat hardwareFormat() override;
    bool isBluetoothInput() override;
    std::function<void()> onConfigurationChange() const override;
    void setOnConfigurationChange(std::function<void()> callback) override;
    void prepare() override;
    void selectDevice(uint32_t id) override;
    void installTap(TapBlock block, std::optional<AudioFormat> format) override;
    void removeTap() override;
    void start() override;
    void stop() override;
    void rebuild() override;

private:
    struct Forwarder;
    void makeStream();

    std::shared_ptr<AudioInputSystem> m_system;
    std::shared_ptr<Forwarder> m_forwarder;
    std::unique_ptr<AudioInputStream> m_stream;
};
