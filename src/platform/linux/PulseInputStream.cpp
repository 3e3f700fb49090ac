#include "platform/linux/PulseInputStream.h"
#include "platform/linux/PulseMainloopLock.h"

#include "platform/SoundServerError.h"
#include "platform/linux/PulseCallbacks.h"
#include "platform/linux/PulseConnection.h"

#include <pulse/pulseaudio.h>
#include <pulse/thread-mainloop.h>

#include <cstring>

namespace {

constexpr uint32_t framesPerRead = 1024;

using Callbacks = PulseCallbacks<PulseInputStream>;

void onMoved(pa_stream*, void* self) noexcept
{
    Callbacks::call(self, [](PulseInputStream& stream) { stream.handleMoved(); });
}

void onChangedSource(pa_context*, const pa_source_info* source, int eol, void* self) noexcept
{
    if (eol == 0 && source)
        Callbacks::call(self, [source](PulseInputStream& stream) { stream.handleChangedSource(*source); });
}

void onServer(pa_context*, const pa_server_info* server, void* self) noexcept
{
    if (server)
        Callbacks::call(self, [server](PulseInputStream& stream) { stream.handleServer(*server); });
}

}

PulseInputStream::PulseInputStream()
    : m_connection(std::make_unique<PulseConnection>())
    , m_audioThread([this] { deliverLoop(); })
{
}

PulseInputStream::~PulseInputStream()
{
    stop();
    // Quits the mainloop first, so no callback runs into a half-destroyed
    // stream.
    m_connection.reset();
    {
        std::lock_guard lock(m_queueMutex);
        m_quit = true;
    }
    m_queueChanged.notify_all();
    m_audioThread.join();
}

void PulseInputStream::connect()
{
    m_connection->ensureConnected();
    PulseMainloopLock lock(m_connection->mainloop());
    if (m_subscribed && pa_context_get_state(m_connection->context()) == PA_CONTEXT_READY)
        return;
    pa_context_set_subscribe_callback(m_connection->context(), Callbacks::onEvent, this);
    const auto mask = pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE | PA_SUBSCRIPTION_MASK_SERVER);
    if (pa_operation* op = pa_context_subscribe(m_connection->context(), mask, nullptr, nullptr))
        pa_operation_unref(op);
    m_subscribed = true;
}

void PulseInputStream::prepare()
{
    try {
        connect();
    } catch (...) {
        // The first real call reports the failure.
    }
}

std::optional<AudioSourceInfo> PulseInputStream::currentSource()
{
    connect();
    if (isRunning()) {
        uint32_t index = 0;
        {
            PulseMainloopLock lock(m_connection->mainloop());
            index = m_stream ? pa_stream_get_device_index(m_stream) : PA_INVALID_INDEX;
        }
        if (index != PA_INVALID_INDEX)
            return m_connection->source(PulseConnection::idFromIndex(index));
    }
    if (!m_selectedName.isEmpty())
        return m_connection->sourceNamed(m_selectedName);
    return m_connection->sourceNamed(m_connection->defaultSourceName());
}

uint32_t PulseInputStream::sourceID()
{
    const auto source = currentSource();
    return source ? source->id : 0;
}

AudioInputFormat PulseInputStream::sourceFormat()
{
    const auto source = currentSource();
    if (!source)
        return {};
    return {source->sampleRate, source->channelCount};
}

AudioInputFormat PulseInputStream::streamFormat()
{
    if (isRunning()) {
        PulseMainloopLock lock(m_connection->mainloop());
        return m_streamFormat;
    }
    return m_requested ? *m_requested : sourceFormat();
}

bool PulseInputStream::isBluetooth()
{
    const auto source = currentSource();
    return source && source->isBluetooth;
}

void PulseInputStream::selectSource(uint32_t id)
{
    connect();
    const auto source = m_connection->source(id);
    if (!source)
        throw SoundServerError::noSuchSource(QStringLiteral("Input %1 does not exist").arg(id));
    const bool wasRunning = isRunning();
    if (wasRunning)
        stop();
    m_selectedName = source->name;
    {
        PulseMainloopLock lock(m_connection->mainloop());
        m_hasSelection = true;
    }
    if (wasRunning)
        start();
}

void PulseInputStream::setRequestedFormat(std::optional<AudioInputFormat> format)
{
    m_requested = format;
}

void PulseInputStream::setReader(Reader reader)
{
    std::lock_guard lock(m_readerMutex);
    m_reader = std::move(reader);
}

void PulseInputStream::start()
{
    connect();
    if (isRunning())
        return;
    const QString defaultName = m_connection->defaultSourceName();
    const auto source = m_connection->sourceNamed(m_selectedName.isEmpty() ? defaultName : m_selectedName);
    if (!source)
        throw SoundServerError::noSource(QStringLiteral("The sound server has no input"));
    AudioInputFormat format = m_requested ? *m_requested : AudioInputFormat{source->sampleRate, source->channelCount};
    if (format.sampleRate == 0 || format.channelCount == 0 || format.channelCount > PA_CHANNELS_MAX)
        throw SoundServerError::badFormat(QStringLiteral("Input has no usable format (%1 Hz, %2 ch)")
                                              .arg(format.sampleRate)
                                              .arg(format.channelCount));

    const pa_sample_spec sampleSpec{PA_SAMPLE_FLOAT32LE, format.sampleRate, uint8_t(format.channelCount)};
    pa_channel_map map;
    pa_channel_map_init_extend(&map, format.channelCount, PA_CHANNEL_MAP_DEFAULT);
    const QByteArray deviceName = source->name.toUtf8();

    PulseMainloopLock lock(m_connection->mainloop());
    pa_context* context = m_connection->context();
    m_stream = pa_stream_new(context, "Dictation", &sampleSpec, &map);
    if (!m_stream)
        throw SoundServerError::stream(QStringLiteral("Cannot make a record stream: ")
                                       + QString::fromUtf8(pa_strerror(pa_context_errno(context))));
    m_streamFormat = format;
    pa_stream_set_state_callback(m_stream, Callbacks::onStreamState, this);
    pa_stream_set_read_callback(m_stream, Callbacks::onRead, this);
    pa_stream_set_moved_callback(m_stream, onMoved, this);

    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);
    attributes.fragsize = uint32_t(framesPerRead * pa_frame_size(&sampleSpec));
    const bool connected
        = pa_stream_connect_record(m_stream, deviceName.constData(), &attributes, PA_STREAM_ADJUST_LATENCY) == 0;
    pa_stream_state_t state = PA_STREAM_UNCONNECTED;
    if (connected) {
        m_connection->waitLocked(
            [&] {
                state = m_stream ? pa_stream_get_state(m_stream) : PA_STREAM_FAILED;
                return state == PA_STREAM_READY || !PA_STREAM_IS_GOOD(state);
            },
            PulseConnection::connectTimeout);
    }
    if (state != PA_STREAM_READY) {
        const QString reason = PA_STREAM_IS_GOOD(state) && connected
            ? QStringLiteral("no answer within %1 ms").arg(PulseConnection::connectTimeout.count())
            : QString::fromUtf8(pa_strerror(pa_context_errno(context)));
        stopLocked();
        throw SoundServerError::stream(QStringLiteral("Record stream did not start: ") + reason);
    }
    if (const pa_sample_spec* actual = pa_stream_get_sample_spec(m_stream))
        m_streamFormat = {actual->rate, actual->channels};
    m_streamSourceIndex = pa_stream_get_device_index(m_stream);
    m_sourceFormatAtStart = {source->sampleRate, source->channelCount};
    m_defaultAtStart = defaultName;
    m_hasSelection = !m_selectedName.isEmpty();
    m_changeReported = false;
}

void PulseInputStream::stopLocked()
{
    if (!m_stream)
        return;
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    pa_stream_set_moved_callback(m_stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)) && pa_stream_get_state(m_stream) != PA_STREAM_UNCONNECTED)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void PulseInputStream::stop()
{
    if (!m_connection || !m_connection->mainloop())
        return;
    {
        PulseMainloopLock lock(m_connection->mainloop());
        stopLocked();
    }
    std::lock_guard lock(m_queueMutex);
    m_queue.clear();
}

bool PulseInputStream::isRunning()
{
    if (!m_connection->mainloop())
        return false;
    PulseMainloopLock lock(m_connection->mainloop());
    return m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY;
}

void PulseInputStream::setOnChange(std::function<void()> onChange)
{
    std::lock_guard lock(m_changeMutex);
    m_onChange = std::move(onChange);
}

void PulseInputStream::notifyChange()
{
    std::function<void()> onChange;
    {
        std::lock_guard lock(m_changeMutex);
        onChange = m_onChange;
    }
    if (onChange)
        onChange();
}

void PulseInputStream::handleRead(pa_stream* stream)
{
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        if (data) // a hole (data null) carries no samples
            enqueue(data, bytes);
        pa_stream_drop(stream);
    }
}

void PulseInputStream::enqueue(const void* data, size_t bytes)
{
    const uint32_t channels = std::max<uint32_t>(m_streamFormat.channelCount, 1);
    Block block;
    block.frames = uint32_t(bytes / (sizeof(float) * channels));
    if (block.frames == 0)
        return;
    block.format = m_streamFormat;
    block.samples.resize(size_t(block.frames) * channels);
    std::memcpy(block.samples.data(), data, block.samples.size() * sizeof(float));
    {
        std::lock_guard lock(m_queueMutex);
        // A reader that falls far behind loses the oldest audio rather than
        // letting memory grow without bound.
        if (m_queue.size() >= maxQueuedBlocks)
            m_queue.pop_front();
        m_queue.push_back(std::move(block));
    }
    m_queueChanged.notify_one();
}

void PulseInputStream::deliverLoop()
{
    for (;;) {
        Block block;
        {
            std::unique_lock lock(m_queueMutex);
            m_queueChanged.wait(lock, [this] { return m_quit || !m_queue.empty(); });
            if (m_quit)
                return;
            block = std::move(m_queue.front());
            m_queue.pop_front();
        }
        std::lock_guard readerLock(m_readerMutex);
        if (!m_reader)
            continue;
        try {
            m_reader(block.samples.data(), block.frames, block.format);
        } catch (...) {
            // A reader must not take the audio thread down with it.
        }
    }
}

void PulseInputStream::handleStreamState(pa_stream* stream)
{
    pa_threaded_mainloop_signal(m_connection->mainloop(), 0);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && stream == m_stream && !m_changeReported) {
        m_changeReported = true;
        notifyChange();
    }
}

void PulseInputStream::handleMoved()
{
    if (!m_stream)
        return;
    m_streamSourceIndex = pa_stream_get_device_index(m_stream);
    notifyChange();
}

void PulseInputStream::handleEvent(unsigned facility, unsigned type, uint32_t index)
{
    if (!m_stream)
        return;
    pa_context* context = m_connection->context();
    if (facility == PA_SUBSCRIPTION_EVENT_SOURCE && index == m_streamSourceIndex) {
        if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
            notifyChange();
        } else if (type == PA_SUBSCRIPTION_EVENT_CHANGE) {
            // Volume changes arrive as source changes too; only a new format
            // is a configuration change.
            if (pa_operation* op = pa_context_get_source_info_by_index(context, index, onChangedSource, this))
                pa_operation_unref(op);
        }
    } else if (facility == PA_SUBSCRIPTION_EVENT_SERVER && !m_hasSelection) {
        if (pa_operation* op = pa_context_get_server_info(context, onServer, this))
            pa_operation_unref(op);
    }
}

void PulseInputStream::handleChangedSource(const pa_source_info& source)
{
    const AudioInputFormat now{source.sample_spec.rate, source.sample_spec.channels};
    if (!m_stream || source.index != m_streamSourceIndex || now == m_sourceFormatAtStart)
        return;
    m_sourceFormatAtStart = now;
    notifyChange();
}

void PulseInputStream::handleServer(const pa_server_info& server)
{
    const QString name = QString::fromUtf8(server.default_source_name ? server.default_source_name : "");
    if (!m_stream || m_hasSelection || name == m_defaultAtStart)
        return;
    m_defaultAtStart = name;
    notifyChange();
}
