#pragma once
// A capture engine fed from audio files instead of the microphone, for test
// runs of the real application. Each tap installation takes the next clip;
// the clip is handed to the tap at the pace of the clock (48 kHz mono float,
// about one 20 ms buffer per timer event on the engine's own queue, a late
// backlog split into buffers of at most 100 ms), followed by digital silence
// for as long as the capture runs.
#include "audio/AudioCaptureEngine.h"
#include "audio/TestAudioClip.h"
#include "core/queue/SerialQueue.h"
#include "core/time/Clock.h"
#include "core/time/TimerHandle.h"

#include <QString>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

class TestAudioFileEngine : public AudioCaptureEngine {
public:
    static constexpr double sampleRate = 48000;
    static constexpr uint32_t maximumBufferFrames = 4800;
    static constexpr std::chrono::milliseconds pacingInterval{20};

    using LogFunction = std::function<void(const QString&)>;
    using NextClip = std::function<std::optional<QString>()>;

    // The clock's uptime decides what is due. A paced engine schedules its
    // deliveries on the clock, from its own queue.
    TestAudioFileEngine(LogFunction log, Clock& clock, bool paced, NextClip nextClip, TestAudioClip::Loader load);
    ~TestAudioFileEngine() override;

    bool isRunning() override;
    uint32_t deviceID() override;
    AudioFormat inputFormat() override { return m_inputFormat; }
    AudioFormat hardwareFormat() override { return m_inputFormat; }
    bool isBluetoothInput() override { return false; }
    std::function<void()> onConfigurationChange() const override;
    void setOnConfigurationChange(std::function<void()> callback) override;
    void prepare() override { }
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
    // On the queue: the next delivery of pacing run `run`, unless stopped.
    void armPacing(std::uint64_t run);

    const AudioFormat m_inputFormat = AudioFormat::float32(sampleRate, 1);
    LogFunction m_log;
    Clock& m_clock;
    bool m_paced;
    NextClip m_nextClip;
    TestAudioClip::Loader m_load;

    mutable std::mutex m_lock;
    std::function<void()> m_onConfigurationChange;
    TimerHandle m_timer;
    std::uint64_t m_pacingRun = 0;
    bool m_running = false;
    uint32_t m_selectedDevice = 0;
    TapBlock m_receiver;
    std::vector<float> m_clip;
    Clock::Duration m_clipStartedAt{};
    long long m_framesDelivered = 0;

    // Last, so it is destroyed first: its thread finishes a delivery under
    // way while everything above still exists.
    SerialQueue m_queue;
};
