#pragma once
// A capture engine fed from audio files instead of the microphone, for test
// runs of the real application. Each tap installation takes the next clip;
// the clip is handed to the tap in real time (48 kHz mono float, about one
// 20 ms buffer per timer event, a late backlog split into buffers of at most
// 100 ms), followed by digital silence for as long as the capture runs.
#include "audio/AudioCaptureEngine.h"
#include "audio/TestAudioClip.h"
#include "core/queue/SerialQueue.h"
#include "core/time/TimerHandle.h"

#include <QString>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class TestAudioFileEngine : public AudioCaptureEngine {
public:
    static constexpr double sampleRate = 48000;
    static constexpr uint32_t maximumBufferFrames = 4800;

    using LogFunction = std::function<void(const QString&)>;
    using ClockFunction = std::function<double()>; // seconds
    using NextClip = std::function<std::optional<QString>()>;

    // Seconds of system uptime.
    static double uptime();

    TestAudioFileEngine(LogFunction log, ClockFunction clock, bool paced, NextClip nextClip,
                        TestAudioClip::Loader load);
    ~TestAudioFileEngine() override;

    bool isRunning() override;
    uint32_t deviceID() override;
    AudioFormat inputFormat() override { return m_inputFormat; }
    AudioFormat hardwareFormat() override { return m_inputFormat; }
    bool isBluetoothInput() override { return false; }
    std::function<void()> onConfigurationChange() const override;
    void setOnConfigurationChange(std::function<void()> callback) override;
    void prepare() override {}
    void selectDevice(uint32_t id) override;
    void installTap(TapBlock block, std::optional<AudioFormat> format) override;
    void removeTap() override;
    void start() override;
    void stop() override;
    void rebuild() override;
    bool needsRebuild() const override { return false; }

    // Hands the frames that are due to the tap. The pacing timer calls it;
    // an unpaced engine's owner calls it.
    void deliverDueAudio();

private:
    const AudioFormat m_inputFormat = AudioFormat::float32(sampleRate, 1);
    LogFunction m_log;
    ClockFunction m_clock;
    bool m_paced;
    NextClip m_nextClip;
    TestAudioClip::Loader m_load;

    mutable std::mutex m_lock;
    std::function<void()> m_onConfigurationChange;
    TimerHandle m_timer;
    bool m_running = false;
    uint32_t m_selectedDevice = 0;
    TapBlock m_receiver;
    std::vector<float> m_clip;
    double m_clipStartedAt = 0;
    long long m_framesDelivered = 0;

    // Last, so it is destroyed first: its thread finishes a delivery under
    // way while everything above still exists.
    SerialQueue m_queue;
};
