#include "audio/AudioCapture.h"

#include "audio/AudioCaptureEngine.h"
#include "audio/AudioDevices.h"
#include "audio/AudioError.h"
#include "audio/AudioPCMBuffer.h"
#include "audio/BoundedCaptureEngine.h"
#include "audio/MicrophoneCaptureEngine.h"
#include "audio/Resampler.h"
#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/text/DoubleText.h"
#include "core/time/LiveClock.h"
#include "platform/AudioInputSystem.h"

// The file-fed engine of the test-audio hook is built beside the capture;
// the capture supplies its clip decoder.
#if __has_include("audio/TestAudioHookEngine.h")
#include "audio/PCMFileReader.h"
#include "audio/PCMTiming.h"
#include "audio/TestAudioHookEngine.h"
#include "core/io/ProcessContext.h"
#include "core/time/Durations.h"
#define VORLENTIC_HAS_TEST_AUDIO_HOOK 1
#endif

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>

// What the audio thread shares with the main thread, guarded by stateLock.
// The tap holds it weakly, so a capture that is gone is simply not called.
struct AudioCapture::Shared {
    std::mutex stateLock;
    bool capturing = false;
    uint64_t generation = 0;
    uint64_t buffersReceived = 0;
    // Audio before the current engine start (a restart keeps the total),
    // and the frames of this start, counted exactly at outRate.
    Clock::Duration capturedBefore{};
    int64_t framesThisStart = 0;
    std::unique_ptr<Resampler> converter;
    std::optional<AudioFormat> converterInput;
    std::optional<double> outRate;
    std::function<void(const QByteArray&)> onChunk;
    std::function<void(float)> onLevel;
};

namespace {

QString describeError(const std::exception_ptr& error)
{
    try {
        std::rethrow_exception(error);
    } catch (const AppError& appError) {
        return appError.description() + QStringLiteral(" [") + appError.domain() + QLatin1Char(' ') + appError.code()
            + QLatin1Char(']');
    } catch (const std::exception& other) {
        return QString::fromUtf8(other.what());
    } catch (...) {
        return QStringLiteral("unknown error");
    }
}

bool isEngineFailure(const std::exception_ptr& error)
{
    return AudioError::isEngineFailure(error);
}

// Calls that cannot fail by contract; a misbehaving engine must not turn a
// stop into a failure.
template <typename Body>
void quietly(Body&& body)
{
    try {
        body();
    } catch (...) {
    }
}

float levelOf(const AudioPCMBuffer& buffer)
{
    const float* samples = buffer.floatData();
    const uint32_t frames = buffer.frameLength();
    const uint32_t stride = buffer.format().channelCount;
    double sum = 0;
    for (uint32_t frame = 0; frame < frames; ++frame) {
        const double sample = samples[size_t(frame) * stride];
        sum += sample * sample;
    }
    const double rms = std::sqrt(sum / frames);
    // -52 dBFS and below is 0, -10 dBFS and above is 1, linear in decibels.
    const double level = (20.0 * std::log10(std::max(rms, 1e-7)) + 52.0) / 42.0;
    return float(std::clamp(level, 0.0, 1.0));
}

#ifdef VORLENTIC_HAS_TEST_AUDIO_HOOK
// Decodes a clip to mono float samples at `sampleRate`, at most the hook's
// longest stretch; the source length is the whole file's.
TestAudioClip::Decoded loadTestClip(const QString& path, double sampleRate)
{
    PCMFileReader reader(path, sampleRate);
    TestAudioClip::Decoded decoded;
    decoded.sourceLength = reader.duration();
    const size_t limit = size_t(PCMTiming(sampleRate).samples(TestAudioClip::maximumLength));
    while (decoded.samples.size() < limit) {
        const auto chunk = reader.nextChunk();
        if (!chunk)
            break;
        const auto* samples = reinterpret_cast<const int16_t*>(chunk->constData());
        const size_t count = std::min(size_t(chunk->size()) / 2, limit - decoded.samples.size());
        for (size_t i = 0; i < count; ++i)
            decoded.samples.push_back(float(samples[i]) / 32768.0f);
    }
    return decoded;
}
#endif

AudioError conversionFailure()
{
    return AudioError::conversion();
}

}

QString AudioCapture::restartNotice()
{
    return QStringLiteral("Audio input restarted \u2014 recording resumed. A brief gap may be missing.");
}

QString AudioCapture::restartBeforeAudioNotice()
{
    return QStringLiteral("Microphone restarted \u2014 nothing before this was recorded.");
}

QString AudioCapture::fallbackNotice(const std::optional<QString>& deviceName, bool afterAudio)
{
    const QString name = deviceName.value_or(QStringLiteral("The selected microphone"));
    if (afterAudio)
        return name
            + QStringLiteral(
                   " stopped sending audio \u2014 using the built-in microphone for the rest of this recording. "
                   "A brief gap may be missing.");
    return name + QStringLiteral(" didn't start \u2014 using the built-in microphone for this recording.");
}

QString AudioCapture::describe(const AudioFormat& format)
{
    return QStringLiteral("%1 Hz %2 ch").arg(qint64(format.sampleRate)).arg(format.channelCount);
}

std::shared_ptr<AudioCaptureEngine> AudioCapture::makeMicrophoneEngine()
{
    return std::make_shared<BoundedCaptureEngine>(
        BoundedCaptureEngine::defaultDeadline, BoundedCaptureEngine::defaultStuckLimit,
        BoundedCaptureEngine::defaultOrderWait, [](const QString& message) { Log::warn(message); },
        [] { return std::make_unique<MicrophoneCaptureEngine>(AudioInputSystem::shared()); });
}

AudioCapture::AudioCapture()
    : AudioCapture(Options{})
{
}

AudioCapture::AudioCapture(Options options)
    : m_shared(std::make_shared<Shared>())
    , m_engine(std::move(options.engine))
    , m_requestedDevice(std::move(options.requestedDevice))
    , m_builtInDevice(std::move(options.builtInDevice))
    , m_clock(options.clock ? options.clock : &LiveClock::shared())
    , m_deviceAlive(std::move(options.deviceAlive))
{
    bool madeMicrophone = false;
#ifdef VORLENTIC_HAS_TEST_AUDIO_HOOK
    if (!m_engine)
        m_engine = TestAudioHook::makeEngine(
            ProcessContext::environment(), [](const QString& message) { Log::info(message); }, loadTestClip, *m_clock);
#endif
    if (!m_engine) {
        m_engine = makeMicrophoneEngine();
        madeMicrophone = true;
    }
    if (!m_requestedDevice)
        m_requestedDevice = [](bool preferBuiltIn) {
            return preferBuiltIn ? AudioDevices::builtInInputDeviceID() : AudioDevices::defaultInputDeviceID();
        };
    if (!m_builtInDevice)
        m_builtInDevice = [] { return AudioDevices::builtInInputDeviceID(); };
    if (!m_deviceAlive) {
        if (madeMicrophone)
            m_deviceAlive = [](uint32_t id) { return AudioDevices::isAlive(id); };
        else
            m_deviceAlive = [](uint32_t) { return true; };
    }

    // The configuration-change forwarder: any thread, never waits.
    std::weak_ptr<Shared> weakShared = m_shared;
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    m_engine->setOnConfigurationChange([this, weakShared, alive] {
        const auto shared = weakShared.lock();
        if (!shared)
            return;
        uint64_t generation = 0;
        {
            std::lock_guard lock(shared->stateLock);
            generation = shared->generation;
        }
        MainQueue::async([this, alive, generation] {
            if (alive.alive())
                handleConfigurationChange(generation);
        });
    });
}

AudioCapture::~AudioCapture()
{
    std::lock_guard lock(m_shared->stateLock);
    m_shared->capturing = false;
    ++m_shared->generation;
}

void AudioCapture::setOnChunk(std::function<void(const QByteArray&)> onChunk)
{
    std::lock_guard lock(m_shared->stateLock);
    m_shared->onChunk = std::move(onChunk);
}

void AudioCapture::setOnLevel(std::function<void(float)> onLevel)
{
    std::lock_guard lock(m_shared->stateLock);
    m_shared->onLevel = std::move(onLevel);
}

Clock::Duration AudioCapture::captured() const
{
    std::lock_guard lock(m_shared->stateLock);
    const double rate = m_shared->outRate.value_or(0);
    if (!(rate > 0))
        return m_shared->capturedBefore;
    return m_shared->capturedBefore + PCMTiming(rate).ofSamples(m_shared->framesThisStart);
}

bool AudioCapture::isEngineRunning()
{
    try {
        return m_engine->isRunning();
    } catch (...) {
        return false;
    }
}

uint32_t AudioCapture::inputDeviceID()
{
    try {
        return m_engine->deviceID();
    } catch (...) {
        return 0;
    }
}

void AudioCapture::prepare()
{
    m_engine->prepare();
}

void AudioCapture::setNotCapturing()
{
    std::lock_guard lock(m_shared->stateLock);
    m_shared->capturing = false;
}

void AudioCapture::reportError(std::exception_ptr error)
{
    if (m_onError)
        m_onError(error);
}

void AudioCapture::start(double sampleRate)
{
    ++m_recording;
    m_recoveryRebuilds = 0;
    m_fallbackDevice.reset();
    m_recoveredAt.reset();

    if (m_engine->needsRebuild()) {
        Log::info(QStringLiteral("Starting with a fresh capture engine; the previous one stopped responding"));
        m_tapInstalled = false;
        m_engine->rebuild();
    } else if (m_configuredDevice && !m_deviceAlive(*m_configuredDevice)) {
        Log::warn(QStringLiteral("Input %1 is gone; discarding the capture engine before selecting")
                      .arg(*m_configuredDevice));
        m_tapInstalled = false;
        m_engine->rebuild();
        m_configuredDevice.reset();
    }
    startCapture(sampleRate, Clock::Duration::zero(), true, true);
}

void AudioCapture::startCapture(double sampleRate, Clock::Duration previouslyCaptured, bool retryStartFailure,
                                bool holdsWatchdog)
{
    if (!(sampleRate > 0) || !std::isfinite(sampleRate)) {
        stop(false);
        throw AudioError::noInputDevice(QStringLiteral("Cannot make an output format at %1 Hz").arg(sampleRate));
    }
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_shared->stateLock);
        m_shared->capturing = false;
        generation = ++m_shared->generation;
        m_shared->capturedBefore = previouslyCaptured;
        m_shared->framesThisStart = 0;
        m_shared->buffersReceived = 0;
        m_shared->converter.reset();
        m_shared->converterInput.reset();
        m_shared->outRate = sampleRate;
    }
    m_currentSampleRate = sampleRate;

    try {
        openInput(generation);
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        if (isEngineFailure(error) || !retryStartFailure) {
            stop(false);
            throw;
        }
        try {
            recoverFailedStart(error, generation, previouslyCaptured > Clock::Duration::zero());
        } catch (...) {
            stop(false);
            throw;
        }
    }

    bool bluetooth = false;
    uint32_t device = 0;
    try {
        bluetooth = m_engine->isBluetoothInput();
        if (!bluetooth)
            return;
        device = m_engine->deviceID();
    } catch (...) {
        stop(false);
        throw;
    }

    // A Bluetooth input must deliver its first buffer in time. The check
    // holds the owner's watchdog while a recovery is still possible.
    bool holds = true;
    if (m_recoveryRebuilds > 0) {
        const auto builtIn = m_builtInDevice();
        holds = !m_preferBuiltInMic && !m_fallbackDevice && builtIn && *builtIn != device;
    }
    m_firstBufferCheck
        = FirstBufferCheck{generation, m_clock->uptime() + bluetoothFirstBufferTimeout, holds && holdsWatchdog};
    armStallCheck(generation, bluetoothFirstBufferTimeout, 0);
}

void AudioCapture::removeTapBeforeRebuild()
{
    if (!m_tapInstalled)
        return;
    const bool neededBefore = m_engine->needsRebuild();
    m_engine->removeTap();
    m_tapInstalled = false;
    // The removal itself hung: no second engine in this turn.
    if (!neededBefore && m_engine->needsRebuild())
        throw AudioError::engineUnresponsive();
}

void AudioCapture::openInput(uint64_t generation)
{
    std::optional<uint32_t> target;
    bool requireSelection = false;
    if (m_fallbackDevice) {
        target = m_fallbackDevice;
        requireSelection = true;
    } else {
        target = m_requestedDevice(m_preferBuiltInMic);
    }
    selectIfNeeded(target, requireSelection);

    AudioFormat hardware = m_engine->hardwareFormat();
    AudioFormat input = m_engine->inputFormat();
    if (hardware.sampleRate != input.sampleRate) {
        const uint32_t device = m_engine->deviceID();
        Log::warn(QStringLiteral(
                      "Audio engine graph does not match the input hardware on device %1 (%2): hardware %3, engine %4; "
                      "rebuilding the capture engine")
                      .arg(device)
                      .arg(AudioDevices::describe(device), describe(hardware), describe(input)));
        removeTapBeforeRebuild();
        m_engine->rebuild();
        selectIfNeeded(target, requireSelection);
        const uint32_t rebuiltDevice = m_engine->deviceID();
        hardware = m_engine->hardwareFormat();
        input = m_engine->inputFormat();
        Log::info(QStringLiteral("Rebuilt capture engine: device %1, hardware %2, engine %3")
                      .arg(rebuiltDevice)
                      .arg(describe(hardware), describe(input)));
    }
    if (m_fallbackDevice && m_engine->deviceID() != *m_fallbackDevice)
        throw AudioError::noInputDevice(QStringLiteral("The built-in microphone is not the engine's input"));

    const AudioFormat tapHardware = m_engine->hardwareFormat();
    if (!(tapHardware.sampleRate > 0) || tapHardware.channelCount == 0)
        throw AudioError::noInputDevice(QStringLiteral("The input reports no rate or no channels"));
    std::optional<AudioFormat> tapFormat;
    if (m_engine->inputFormat().sampleRate != tapHardware.sampleRate) {
        Log::warn(
            QStringLiteral("Engine graph still differs from the hardware after a rebuild; installing the tap with the "
                           "hardware format ")
            + describe(tapHardware));
        tapFormat = tapHardware;
    }
    if (m_tapInstalled) {
        m_engine->removeTap();
        m_tapInstalled = false;
    }
    m_engine->installTap(makeTap(generation), tapFormat);
    m_tapInstalled = true;

    const AudioFormat format = m_engine->inputFormat();
    const uint32_t device = m_engine->deviceID();
    Log::info(QStringLiteral("Audio input: %1 Hz, %2 ch (hardware %3), device %4 (%5), mic permission %6")
                  .arg(qint64(format.sampleRate))
                  .arg(format.channelCount)
                  .arg(describe(tapHardware))
                  .arg(device)
                  .arg(AudioDevices::describe(device))
                  .arg(AudioDevices::microphoneStatus()));
    m_configuredDevice = device;
    m_configuredFormat = format;
    {
        std::lock_guard lock(m_shared->stateLock);
        m_shared->capturing = true;
    }
    if (!m_engine->isRunning())
        m_engine->start();
    if (m_fallbackDevice && m_engine->deviceID() != *m_fallbackDevice)
        throw AudioError::noInputDevice(QStringLiteral("The built-in microphone is not the engine's input"));
}

void AudioCapture::selectIfNeeded(std::optional<uint32_t> device, bool requireSelection)
{
    if (!device)
        return;
    if (m_engine->deviceID() == *device)
        return;
    if (m_tapInstalled) {
        m_engine->removeTap();
        m_tapInstalled = false;
    }
    m_engine->stop();
    try {
        m_engine->selectDevice(*device);
        Log::info(QStringLiteral("Using selected microphone (device %1)").arg(*device));
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        Log::warn(QStringLiteral("Could not select microphone: ") + describeError(error));
        if (requireSelection || isEngineFailure(error))
            throw;
    }
}

std::function<void(const AudioPCMBuffer&)> AudioCapture::makeTap(uint64_t generation)
{
    std::weak_ptr<Shared> weakShared = m_shared;
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    return [this, weakShared, alive, generation](const AudioPCMBuffer& buffer) {
        const auto shared = weakShared.lock();
        if (!shared)
            return;
        std::lock_guard lock(shared->stateLock);
        if (!shared->capturing || shared->generation != generation || !shared->outRate)
            return;
        const AudioFormat& format = buffer.format();
        if (buffer.frameLength() == 0 || !format.isUsable())
            return;

        if (buffer.floatData() && shared->onLevel)
            shared->onLevel(levelOf(buffer));

        // Stops delivery and reports once, on the main thread, if this
        // capture is still the current one.
        auto fail = [&](std::exception_ptr error) {
            shared->capturing = false;
            if (!error)
                error = std::make_exception_ptr(conversionFailure());
            MainQueue::async([this, alive, weakShared, generation, error] {
                const auto strong = weakShared.lock();
                if (!alive.alive() || !strong)
                    return;
                {
                    std::lock_guard check(strong->stateLock);
                    if (strong->generation != generation)
                        return;
                }
                reportError(error);
            });
        };

        if (!shared->converter || !shared->converterInput || *shared->converterInput != format) {
            std::unique_ptr<Resampler> converter;
            try {
                converter = std::make_unique<Resampler>(format, *shared->outRate);
            } catch (...) {
                fail(nullptr);
                return;
            }
            if (shared->converterInput)
                Log::info(QStringLiteral("Audio input format changed mid-capture: %1 \u2192 %2; converter rebuilt")
                              .arg(describe(*shared->converterInput), describe(format)));
            shared->converter = std::move(converter);
            shared->converterInput = format;
        }

        const double outRate = *shared->outRate;
        const int capacity = int(double(buffer.frameLength()) * outRate / format.sampleRate) + 64;
        QByteArray bytes(capacity * 2, Qt::Uninitialized);
        const void* samples = buffer.floatData() ? static_cast<const void*>(buffer.floatData())
                                                 : static_cast<const void*>(buffer.int16Data());
        const int written = shared->converter->convert(samples, buffer.frameLength(),
                                                       reinterpret_cast<int16_t*>(bytes.data()), capacity);
        if (written < 0) {
            fail(std::make_exception_ptr(AudioError::conversion(
                QStringLiteral("Microphone audio conversion failed (resampler error %1)").arg(written))));
            return;
        }
        if (written == 0)
            return;
        bytes.truncate(written * 2);
        ++shared->buffersReceived;
        shared->framesThisStart += written;
        if (shared->onChunk)
            shared->onChunk(bytes);
    };
}

void AudioCapture::stop(bool keepWarm)
{
    stopForwarding();
    if (keepWarm)
        return; // later buffers are dropped by the generation test
    stopEngine(false);
}

void AudioCapture::stopForwarding()
{
    {
        std::lock_guard lock(m_shared->stateLock);
        m_shared->capturing = false;
        ++m_shared->generation;
    }
    m_firstBufferCheck.reset();
}

void AudioCapture::stopEngine(bool keepWarm)
{
    if (keepWarm)
        return;
    if (m_tapInstalled)
        quietly([&] { m_engine->removeTap(); });
    m_tapInstalled = false;
    quietly([&] { m_engine->stop(); });
}

// ---- Recovery, stall checks and configuration changes ----

void AudioCapture::recoverFailedStart(std::exception_ptr error, uint64_t generation, bool audioBefore)
{
    if (isEngineFailure(error))
        std::rethrow_exception(error);
    setNotCapturing();
    const uint32_t device = m_engine->deviceID();
    Log::warn(QStringLiteral("Audio input did not start on device %1 (%2): %3")
                  .arg(device)
                  .arg(AudioDevices::describe(device), describeError(error)));

    if (m_recoveryRebuilds < 1) {
        ++m_recoveryRebuilds;
        Log::info(QStringLiteral("Rebuilding the capture engine and retrying once"));
        removeTapBeforeRebuild();
        m_engine->rebuild();
        try {
            openInput(generation);
            m_recoveredAt = m_clock->uptime();
            Log::info(QStringLiteral("Audio input started after rebuilding the capture engine"));
            return;
        } catch (...) {
            const std::exception_ptr second = std::current_exception();
            setNotCapturing();
            Log::warn(QStringLiteral("Audio input still did not start after the rebuild: ") + describeError(second));
            if (isEngineFailure(second))
                throw;
        }
    }

    const auto builtIn = m_builtInDevice();
    if (m_preferBuiltInMic || m_fallbackDevice || !builtIn || *builtIn == device)
        std::rethrow_exception(error);

    m_fallbackDevice = builtIn;
    Log::warn(QStringLiteral(
                  "Trying the built-in microphone (device %1, %2) for this recording; the saved microphone preference "
                  "is unchanged")
                  .arg(*builtIn)
                  .arg(AudioDevices::describe(*builtIn)));
    try {
        openInput(generation);
    } catch (...) {
        const std::exception_ptr third = std::current_exception();
        setNotCapturing();
        Log::warn(QStringLiteral("The built-in microphone did not start either: ") + describeError(third));
        if (isEngineFailure(third))
            throw;
        std::rethrow_exception(error);
    }
    m_recoveredAt = m_clock->uptime();
    const QString notice = fallbackNotice(AudioDevices::deviceName(device), audioBefore);
    const uint64_t recording = m_recording;
    const uint32_t fallback = *builtIn;
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    // Announced after start() has returned, and only to the same capture.
    MainQueue::async([this, alive, recording, generation, fallback, notice, audioBefore] {
        if (!alive.alive() || m_recording != recording)
            return;
        {
            std::lock_guard lock(m_shared->stateLock);
            if (!m_shared->capturing || m_shared->generation != generation)
                return;
        }
        const uint32_t current = inputDeviceID();
        if (m_engine->needsRebuild()) {
            stop(false);
            reportError(std::make_exception_ptr(AudioError::engineUnresponsive()));
            return;
        }
        if (current != fallback)
            return;
        if (audioBefore) {
            if (m_onInterruption)
                m_onInterruption(notice);
        } else if (m_onNotice) {
            m_onNotice(notice);
        }
    });
}

void AudioCapture::restart(bool rebuild, bool retryStartFailure, bool recovery, const QString& notice,
                           const QString& noticeBeforeAudio)
{
    const double sampleRate = m_currentSampleRate;
    stop(false);
    if (m_engine->needsRebuild()) {
        reportError(std::make_exception_ptr(AudioError::engineUnresponsive()));
        return;
    }
    const Clock::Duration previouslyCaptured = captured();
    if (rebuild)
        m_engine->rebuild();
    const std::optional<uint32_t> fallbackBefore = m_fallbackDevice;
    try {
        startCapture(sampleRate, previouslyCaptured, retryStartFailure, recovery);
    } catch (...) {
        reportError(std::current_exception());
        return;
    }
    if (recovery)
        m_recoveredAt = m_clock->uptime();
    if (m_fallbackDevice != fallbackBefore)
        return; // the switch announces itself
    if (previouslyCaptured > Clock::Duration::zero()) {
        if (m_onInterruption)
            m_onInterruption(notice);
    } else if (m_onNotice) {
        m_onNotice(noticeBeforeAudio);
    }
}

void AudioCapture::armStallCheck(uint64_t generation, Duration after, uint64_t baseline)
{
    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    m_clock->schedule(after, [this, alive, generation, after, baseline] {
        if (!alive.alive())
            return;
        if (baseline == 0 && m_firstBufferCheck && m_firstBufferCheck->generation == generation)
            m_firstBufferCheck.reset();
        {
            std::lock_guard lock(m_shared->stateLock);
            if (!m_shared->capturing || m_shared->generation != generation)
                return;
            if (m_shared->buffersReceived != baseline)
                return; // audio arrived
        }
        uint32_t device = 0;
        try {
            device = m_engine->deviceID();
        } catch (...) {
            const std::exception_ptr error = std::current_exception();
            Log::warn(QStringLiteral("Audio stall check could not read the input: ") + describeError(error)
                      + QStringLiteral("; stopping capture"));
            stop(false);
            reportError(error);
            return;
        }
        if (m_recoveryRebuilds < 1) {
            ++m_recoveryRebuilds;
            Log::warn(QStringLiteral(
                          "No audio from device %1 (%2) for %3 s; rebuilding the capture engine and restarting capture")
                          .arg(device)
                          .arg(AudioDevices::describe(device),
                               DoubleText::shortest(std::chrono::duration<double>(after).count())));
            restart(true, true, true, restartNotice(), restartBeforeAudioNotice());
            return;
        }
        const auto builtIn = m_builtInDevice();
        if (!m_preferBuiltInMic && !m_fallbackDevice && builtIn && *builtIn != device) {
            m_fallbackDevice = builtIn;
            Log::warn(
                QStringLiteral(
                    "Still no audio from device %1 (%2) after rebuilding; trying the built-in microphone (device %3, "
                    "%4) for this recording; the saved microphone preference is unchanged")
                    .arg(device)
                    .arg(AudioDevices::describe(device))
                    .arg(*builtIn)
                    .arg(AudioDevices::describe(*builtIn)));
            const auto name = AudioDevices::deviceName(device);
            restart(false, false, true, fallbackNotice(name, true), fallbackNotice(name, false));
            return;
        }
        Log::warn(QStringLiteral(
                      "Still no audio from device %1 (%2) after rebuilding the capture engine; no built-in fallback "
                      "(preference %3); the recording watchdog reports it if nothing arrives")
                      .arg(device)
                      .arg(AudioDevices::describe(device),
                           m_preferBuiltInMic ? QStringLiteral("built-in") : QStringLiteral("system default")));
    });
}

void AudioCapture::handleConfigurationChange(uint64_t generation)
{
    uint64_t received = 0;
    {
        std::lock_guard lock(m_shared->stateLock);
        if (!m_shared->capturing || m_shared->generation != generation)
            return;
        received = m_shared->buffersReceived;
    }
    AudioFormat hardware;
    AudioFormat input;
    bool running = false;
    uint32_t device = 0;
    bool bluetooth = false;
    try {
        hardware = m_engine->hardwareFormat();
        input = m_engine->inputFormat();
        running = m_engine->isRunning();
        device = m_engine->deviceID();
        bluetooth = m_engine->isBluetoothInput();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        Log::warn(QStringLiteral("Audio configuration check failed: ") + describeError(error)
                  + QStringLiteral("; stopping capture"));
        stop(false);
        reportError(error);
        return;
    }

    const bool unchanged = running && m_configuredDevice && *m_configuredDevice == device
        && input.sampleRate == hardware.sampleRate && m_configuredFormat && input == *m_configuredFormat;
    if (unchanged) {
        if (bluetooth && received > 0) {
            Log::info(QStringLiteral(
                          "Audio configuration notice on a Bluetooth input: format unchanged (%1) and engine running; "
                          "checking that audio keeps arriving")
                          .arg(describe(input)));
            armStallCheck(generation, bluetoothNoticeTimeout, received);
        } else if (bluetooth) {
            Log::info(QStringLiteral(
                          "Audio configuration notice on a Bluetooth input before its first buffer: format unchanged "
                          "(%1) and engine running; the first-buffer check covers it")
                          .arg(describe(input)));
        } else {
            Log::info(
                QStringLiteral("Audio configuration notice: input unchanged and engine running; continuing capture"));
        }
        return;
    }

    const QString was = m_configuredFormat ? describe(*m_configuredFormat) : QStringLiteral("none");
    bool rebuild = false;
    if (input.sampleRate != hardware.sampleRate) {
        Log::warn(QStringLiteral(
                      "Audio input format changed under the engine on device %1: was %2, hardware now %3, engine graph "
                      "%4; rebuilding the capture engine")
                      .arg(device)
                      .arg(was, describe(hardware), describe(input)));
        rebuild = true;
    } else {
        Log::warn(QStringLiteral(
                      "Audio configuration requires capture restart (running=%1, device=%2, format was %3, now %4%5)")
                      .arg(running ? QStringLiteral("true") : QStringLiteral("false"))
                      .arg(device)
                      .arg(was, describe(input),
                           bluetooth ? QStringLiteral(", Bluetooth: rebuilding the capture engine") : QString()));
        rebuild = bluetooth;
    }
    restart(rebuild, rebuild, false, restartNotice(), restartBeforeAudioNotice());
}

AudioCapture::Duration AudioCapture::watchdogSilence(Duration sinceLastAudio, Duration now)
{
    bool capturing = false;
    uint64_t generation = 0;
    {
        std::lock_guard lock(m_shared->stateLock);
        capturing = m_shared->capturing;
        generation = m_shared->generation;
    }
    if (!capturing)
        return sinceLastAudio;
    if (m_firstBufferCheck && m_firstBufferCheck->holdsWatchdog && m_firstBufferCheck->generation == generation
        && now < m_firstBufferCheck->due + watchdogHoldSlack)
        return Duration::zero();
    if (!m_recoveredAt)
        return sinceLastAudio;
    return std::min(sinceLastAudio, std::max(now - *m_recoveredAt, Duration::zero()));
}
