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
    static constexpr double bluetoothFirstBufferTimeout = 2.0;
    static constexpr double bluetoothNoticeTimeout = 1.0;
    static constexpr double watchdogHoldSlack = 1.0;
    static QString restartNotice();
    static QString restartBeforeAudioNotice();

    using Schedule = std::function<void(double seconds, std::function<void()> work)>;

    // Every member may be left empty for its default: the test-audio engine
    // when that hook is configured, else the time-boxed microphone engine;
    // the built-in or default input from AudioDevices; the main queue; the
    // monotonic clock; AudioDevices::isAlive for the microphone engine made
    // here and "always alive" for an engine passed in.
    struct Options {
        std::shared_ptr<AudioCaptureEngine> engine;
        std::function<std::optional<uint32_t>(bool preferBuiltInMic)> requestedDevice;
        std::function<std::optional<uint32_t>()> builtInDevice;
        Schedule schedule;
        std::function<double()> now;
        std::function<bool(uint32_t)> deviceAlive;
    };

    explicit AudioCapture(Options options = {});
    ~AudioCapture();
    AudioCapture(const AudioCapture&) = delete;
    AudioCapture& operator=(const AudioCapture&) = delete;

    void setOnChunk(std::function<void(const QByteArray&)> onChunk);
    void setOnLevel(std::function<void(float)> onLevel);
    void setOnError(std::function<void(std::exception_ptr)> onError) { m_onError = std::move(onError); }
    void setOnInterruption(std::function<void(const QString&)> onInterruption) { m_onInterruption = std::move(onInterruption); }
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

    double capturedSeconds() const;
    bool isEngineRunning();
    uint32_t inputDeviceID();
    double currentSampleRate() const { return m_currentSampleRate; }
    void setCurrentSampleRate(double rate) { m_currentSampleRate = rate; }
    bool preferBuiltInMic() const { return m_preferBuiltInMic; }
    void setPreferBuiltInMic(bool prefer) { m_preferBuiltInMic = prefer; }

    // The silence the owner's recording watchdog should act on.
    double watchdogSilence(double sinceLastAudio, double now);

    static QString fallbackNotice(const std::optional<QString>& deviceName, bool afterAudio);
    // "48000 Hz 1 ch"
    static QString describe(const AudioFormat& format);
    static std::shared_ptr<AudioCaptureEngine> makeMicrophoneEngine();

    struct Shared;

private:
    struct FirstBufferCheck {
        uint64_t generation = 0;
        double due = 0;
        bool holdsWatchdog = false;
    };

    void startCapture(double sampleRate, double previousSeconds, bool retryStartFailure, bool holdsWatchdog);
    void openInput(uint64_t generation);
    void selectIfNeeded(std::optional<uint32_t> device, bool requireSelection);
    void removeTapBeforeRebuild();
    std::function<void(const AudioPCMBuffer&)> makeTap(uint64_t generation);
    void recoverFailedStart(std::exception_ptr error, uint64_t generation, bool audioBefore);
    void restart(bool rebuild, bool retryStartFailure, bool recovery, const QString& notice, const QString& noticeBeforeAudio);
    void armStallCheck(uint64_t generation, double after, uint64_t baseline);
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
    Schedule m_schedule;
    std::function<double()> m_now;
    std::function<bool(uint32_t)> m_deviceAlive;

    bool m_tapInstalled = false;
    std::optional<uint32_t> m_configuredDevice;
    std::optional<AudioFormat> m_configuredFormat;
    uint64_t m_recording = 0;
    int m_recoveryRebuilds = 0;
    std::optional<uint32_t> m_fallbackDevice;
    std::optional<FirstBufferCheck> m_firstBufferCheck;
    std::optional<double> m_recoveredAt;
    double m_currentSampleRate = 24000;
    bool m_preferBuiltInMic = true;

    // Held weakly by everything queued for the main thread.
    std::shared_ptr<int> m_alive = std::make_shared<int>(0);
};
