#include "audio/MicrophoneCaptureEngine.h"

#include "audio/AudioError.h"
#include "audio/AudioPCMBuffer.h"
#include "platform/AudioInputStream.h"
#include "platform/AudioInputSystem.h"
#include "platform/SoundServerError.h"

// The change callback outlives any one stream: the stream's server thread
// calls through it, and rebuild() moves it to the next stream.
struct MicrophoneCaptureEngine::Forwarder {
    mutable std::mutex mutex;
    std::function<void()> callback;

    void operator()() const
    {
        std::function<void()> copy;
        {
            std::lock_guard lock(mutex);
            copy = callback;
        }
        if (copy)
            copy();
    }
};

namespace {

// A server that answers but has no input to record from means no
// microphone; any other server failure means the server cannot be used.
template <typename Body>
auto translated(Body&& body)
{
    try {
        return body();
    } catch (const SoundServerError& error) {
        if (error.isMissingInput())
            throw AudioError::noInputDevice(error.description());
        throw AudioError::soundServerUnavailable(error.description());
    }
}

AudioFormat floatFormat(const AudioInputFormat& format)
{
    return AudioFormat::float32(format.sampleRate, format.channelCount);
}

}

MicrophoneCaptureEngine::MicrophoneCaptureEngine(std::shared_ptr<AudioInputSystem> system)
    : m_system(std::move(system))
    , m_forwarder(std::make_shared<Forwarder>())
{
    makeStream();
}

MicrophoneCaptureEngine::~MicrophoneCaptureEngine() = default;

void MicrophoneCaptureEngine::makeStream()
{
    m_stream = m_system->makeStream();
    std::weak_ptr<Forwarder> forwarder = m_forwarder;
    m_stream->setOnChange([forwarder] {
        if (auto strong = forwarder.lock())
            (*strong)();
    });
}

bool MicrophoneCaptureEngine::isRunning()
{
    return translated([&] { return m_stream->isRunning(); });
}

uint32_t MicrophoneCaptureEngine::deviceID()
{
    return translated([&] { return m_stream->sourceID(); });
}

AudioFormat MicrophoneCaptureEngine::inputFormat()
{
    return translated([&] { return floatFormat(m_stream->streamFormat()); });
}

AudioFormat MicrophoneCaptureEngine::hardwareFormat()
{
    return translated([&] { return floatFormat(m_stream->sourceFormat()); });
}

bool MicrophoneCaptureEngine::isBluetoothInput()
{
    return translated([&] { return m_stream->isBluetooth(); });
}

std::function<void()> MicrophoneCaptureEngine::onConfigurationChange() const
{
    std::lock_guard lock(m_forwarder->mutex);
    return m_forwarder->callback;
}

void MicrophoneCaptureEngine::setOnConfigurationChange(std::function<void()> callback)
{
    std::lock_guard lock(m_forwarder->mutex);
    m_forwarder->callback = std::move(callback);
}

void MicrophoneCaptureEngine::prepare()
{
    m_stream->prepare();
}

void MicrophoneCaptureEngine::selectDevice(uint32_t id)
{
    translated([&] { m_stream->selectSource(id); });
}

void MicrophoneCaptureEngine::installTap(TapBlock block, std::optional<AudioFormat> format)
{
    translated([&] {
        if (format)
            m_stream->setRequestedFormat(AudioInputFormat{uint32_t(format->sampleRate), format->channelCount});
        else
            m_stream->setRequestedFormat(std::nullopt);
        // Runs on the stream's audio thread: one copy into a buffer, then
        // the tap.
        m_stream->setReader([block = std::move(block)](const float* samples, uint32_t frames, AudioInputFormat actual) {
            block(AudioPCMBuffer::copyOfFloat(floatFormat(actual), samples, frames));
        });
    });
}

void MicrophoneCaptureEngine::removeTap()
{
    m_stream->setReader(nullptr);
}

void MicrophoneCaptureEngine::start()
{
    translated([&] { m_stream->start(); });
}

void MicrophoneCaptureEngine::stop()
{
    m_stream->stop();
}

void MicrophoneCaptureEngine::rebuild()
{
    m_stream->stop();
    m_stream.reset();
    makeStream();
}
