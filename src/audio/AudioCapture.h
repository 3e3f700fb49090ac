#pragma once
// Records the microphone for one dictation at a time and hands the owner
// 16-bit signed little-endian mono PCM at the rate the speech-to-text
// session asks for, one chunk per captured buffer, with an input level per
// buffer. It chooses the input, checks the engine's graph against the
// hardware before it installs its tap, converts every buffer (the resampler
// keeps its state between buffers and is rebuilt when the input format
// changes), and recovers from inputs that fail to start, fall silent or
// change under it: one engine rebuild per recording, then the built-in
// microphone for the rest of that recording.
//
// Used on the main thread. The tap runs on the engine's audio thread and
// calls onChunk and onLevel there, under the capture's state lock (they must
// not call back into the capture); onError, onInterruption and onNotice
// arrive on the main thread.
#include "audio/AudioFormat.h"
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>

class AudioCaptureEngine;
class AudioPCMBuffer;

class AudioCapture {
public:
    using Duration = Clock::Duration;
    static constexpr Duration bluetoothFirstBufferTimeout = std::chrono::seconds(2);
    static constexpr Duration bluetoothNoticeTimeout = std::chrono::seconds(1);
    static constexpr Duration watchdogHoldSlack = std::chrono::seconds(1);
    static QString restartNotice();
    static QString restartBeforeAudioNotice();

    // Every member may be left empty for its default: the test-audio engine
    // when that hook is configured, else the time-boxed microphone engine;
    // the built-in or default input from AudioDevices; LiveClock::shared()
    // (its uptime, and its timers on the main thread); AudioDevices::isAlive
    // for the microphone engine made here and "always alive" for an engine
    // passed in.
    struct Options {
        std::shared_ptr<AudioCaptureEngine> engine;
        std::function<std::optional<uint32_t>(bool preferBuiltInMic)> requestedDevice;
        std::function<std::optional<uint32_t>()> builtInDevice;
        Clock* clock = nullptr;
        std::function<bool(uint32_t)> deviceAlive;
    };

    AudioCapture();
    explicit AudioCapture(Options options);
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    void setOnChunk(std::function<void(const QByteArray&)> onChunk);
    void setOnLevel(std::function<void(float)> onLevel);
    void setOnError(std::function<void(std::exception_ptr)> onError) { m_onError = std::move(onError); }
    void setOnInterruption(std::function<void(const QString&)> onInterruption)
    {
        m_onInterruption = std::move(onInterruption);
    }
    void setOnNotice(std::function<void(const QString&)> onNotice) { m_onNotice = std::move(onNotice); }

    const std::shared_ptr<AudioCaptureEngine>& engine() const { return m_engine; }

    // Begins a new recording delivering PCM at `sampleRate`; on return the
    // tap is installed and the engine runs. Throws AudioError or the
    // platform's error.
    void start(double sampleRate);
    void stop(bool keepWarm);
    void stopForwarding();
    void stopEngine(bool keepWarm);
    void prepare();

    // Audio delivered since the dictation started, across engine restarts.
    Clock::Duration captured() const;
    bool isEngineRunning();
    uint32_t inputDeviceID();
    double currentSampleRate() const { return m_currentSampleRate; }
    void setCurrentSampleRate(double rate) { m_currentSampleRate = rate; }
    bool preferBuiltInMic() const { return m_preferBuiltInMic; }
    void setPreferBuiltInMic(bool prefer) { m_preferBuiltInMic = prefer; }

    // The silence the owner's recording watchdog should act on; `now` is the
    // clock's uptime.
    Duration watchdogSilence(Duration sinceLastAudio, Duration now);

    static QString fallbackNotice(const std::optional<QString>& deviceName, bool afterAudio);
    // "48000 Hz 1 ch"
    static QString describe(const AudioFormat& format);
    static std::shared_ptr<AudioCaptureEngine> makeMicrophoneEngine();

    struct Shared;

private:
    struct FirstBufferCheck {
        uint64_t generation = 0;
        Duration due{};
        bool holdsWatchdog = false;
    };

    void startCapture(double sampleRate, Clock::Duration previouslyCaptured, bool retryStartFailure, bool holdsWatchdog);
    void openInput(uint64_t generation);
    void selectIfNeeded(std::optional<uint32_t> device, bool requireSelection);
    void removeTapBeforeRebuild();
    std::function<void(const AudioPCMBuffer&)> makeTap(uint64_t generation);
    void recoverFailedStart(std::exception_ptr error, uint64_t generation, bool audioBefore);
    void restart(bool rebuild, bool retryStartFailure, bool recovery, const QString& notice,
                 const QString& noticeBeforeAudio);
    void armStallCheck(uint64_t generation, Duration after, uint64_t baseline);
    void handleConfigurationChange(uint64_t generation);
    void setNotCapturing();
    void reportError(std::exception_ptr error);

    std::shared_ptr<Shared> m_shared;
    std::function<void(std::exception_ptr)> m_onError;
    std::function<void(const QString&)> m_onInterruption;
    std::function<void(const QString&)> m_onNotice;

    std::shared_ptr<AudioCaptureEngine> m_engine;
    std::function<std::optional<uint32_t>(bool)> m_requestedDevice;
    std::function<std::optional<uint32_t>()> m_builtInDevice;
    Clock* m_clock;
    std::function<bool(uint32_t)> m_deviceAlive;

    bool m_tapInstalled = false;
    std::optional<uint32_t> m_configuredDevice;
    std::optional<AudioFormat> m_configuredFormat;
    uint64_t m_recording = 0;
    int m_recoveryRebuilds = 0;
    std::optional<uint32_t> m_fallbackDevice;
    std::optional<FirstBufferCheck> m_firstBufferCheck;
    std::optional<Duration> m_recoveredAt;
    double m_currentSampleRate = 24000;
    bool m_preferBuiltInMic = true;

    // Watched by everything queued for the main thread.
    LifetimeGuard m_lifetime;
};
