#include "platform/linux/PulseApplicationAudioTap.h"

#include "platform/SoundServerError.h"
#include "platform/linux/ProcProcessInfo.h"
#include "platform/linux/PulseCallbacks.h"
#include "platform/linux/PulseConnection.h"
#include "platform/linux/PulseMainloopLock.h"

#include <pulse/pulseaudio.h>

#include <cstring>
#include <ctime>

namespace {

// A tenth of a second of mono float per read: few enough wakeups that a
// consumer with a handful of blocks in flight rides out a busy moment, and
// the stamps are counted in samples, so a larger block costs no precision.
constexpr uint32_t fragmentsPerSecond = 10;

uint64_t uptimeNanos()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return uint64_t(now.tv_sec) * 1'000'000'000ull + uint64_t(now.tv_nsec);
}

QString serverError(pa_context* context)
{
    return QString::fromUtf8(pa_strerror(pa_context_errno(context)));
}

struct SinkInputQuery {
    std::vector<ApplicationAudioTap::PlaybackStream> found;
    uint32_t sink = PA_INVALID_INDEX;
    bool done = false;
};

void onSinkInputInfo(pa_context*, const pa_sink_input_info* info, int eol, void* userdata) noexcept
{
    auto* query = static_cast<SinkInputQuery*>(userdata);
    if (eol != 0) {
        query->done = true;
        return;
    }
    if (!info)
        return;
    ApplicationAudioTap::PlaybackStream stream;
    stream.index = info->index;
    if (const char* pid = pa_proplist_gets(info->proplist, PA_PROP_APPLICATION_PROCESS_ID))
        stream.processID = QByteArray(pid).toInt();
    stream.sampleRate = info->sample_spec.rate;
    stream.channels = info->sample_spec.channels;
    stream.corked = info->corked != 0;
    query->found.push_back(stream);
    query->sink = info->sink;
}

struct SinkQuery {
    QByteArray monitorSource;
    bool done = false;
};

void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata) noexcept
{
    auto* query = static_cast<SinkQuery*>(userdata);
    if (eol != 0) {
        query->done = true;
        return;
    }
    if (info && info->monitor_source_name)
        query->monitorSource = info->monitor_source_name;
}

using Callbacks = PulseCallbacks<PulseApplicationAudioTap>;

void onChangedSinkInput(pa_context*, const pa_sink_input_info* info, int eol, void* self) noexcept
{
    if (eol == 0 && info)
        Callbacks::call(self, [info](PulseApplicationAudioTap& tap) {
            tap.handleChangedSinkInput(info->sample_spec.rate, info->sample_spec.channels);
        });
}

void onSuccess(pa_stream*, int, void*) noexcept
{
}

}

std::unique_ptr<ApplicationAudioTap> ApplicationAudioTap::makeLive()
{
    return std::make_unique<PulseApplicationAudioTap>();
}

PulseApplicationAudioTap::PulseApplicationAudioTap()
    : m_connection(std::make_unique<PulseConnection>())
{
}

PulseApplicationAudioTap::~PulseApplicationAudioTap()
{
    close();
    // Quits the mainloop first, so no callback runs into a half-destroyed tap.
    m_connection.reset();
}

std::vector<ApplicationAudioTap::PlaybackStream> PulseApplicationAudioTap::playbackStreams()
{
    m_connection->ensureConnected();
    SinkInputQuery query;
    {
        PulseMainloopLock lock(m_connection->mainloop());
        m_connection->finishLocked(
            pa_context_get_sink_input_info_list(m_connection->context(), onSinkInputInfo, &query), "sink input list");
    }
    // The processes' parents and executables, read outside the server's lock.
    for (PlaybackStream& stream : query.found) {
        if (const auto process = ProcProcessInfo::read(stream.processID)) {
            stream.parentProcessID = process->parentProcessID;
            stream.executable = process->executable;
        }
    }
    return query.found;
}

void PulseApplicationAudioTap::open(uint32_t index, const QString& name)
{
    m_connection->ensureConnected();
    PulseMainloopLock lock(m_connection->mainloop());
    closeLocked();
    pa_context* context = m_connection->context();

    SinkInputQuery input;
    m_connection->finishLocked(pa_context_get_sink_input_info(context, index, onSinkInputInfo, &input), "sink input");
    if (input.found.empty() || input.sink == PA_INVALID_INDEX)
        throw SoundServerError::noSuchSource(QStringLiteral("Playback stream %1 does not exist").arg(index));
    SinkQuery sink;
    m_connection->finishLocked(pa_context_get_sink_info_by_index(context, input.sink, onSinkInfo, &sink), "sink");
    if (sink.monitorSource.isEmpty())
        throw SoundServerError::noSource(QStringLiteral("The playback device has no monitor"));
    const uint32_t rate = uint32_t(input.found.front().sampleRate);
    const pa_sample_spec sampleFormat{PA_SAMPLE_FLOAT32LE, rate, 1};
    if (!pa_sample_spec_valid(&sampleFormat))
        throw SoundServerError::badFormat(QStringLiteral("Playback stream %1 has no usable rate").arg(index));

    pa_context_set_subscribe_callback(context, Callbacks::onEvent, this);
    if (pa_operation* op = pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr))
        pa_operation_unref(op);

    m_stream = pa_stream_new(context, name.toUtf8().constData(), &sampleFormat, nullptr);
    if (!m_stream)
        throw SoundServerError::stream(QStringLiteral("Cannot make a monitor stream: ") + serverError(context));
    m_sinkInput = index;
    m_openedRate = input.found.front().sampleRate;
    m_changeReported = false;
    m_anchored = false;
    m_framesSinceAnchor = 0;
    pa_stream_set_state_callback(m_stream, Callbacks::onStreamState, this);
    pa_stream_set_read_callback(m_stream, Callbacks::onRead, this);
    // Only this sink input's audio, not the whole device's.
    if (pa_stream_set_monitor_stream(m_stream, index) < 0) {
        const QString reason = serverError(context);
        closeLocked();
        throw SoundServerError::stream(QStringLiteral("Cannot monitor playback stream: ") + reason);
    }
    pa_buffer_attr attributes;
    std::memset(&attributes, 0xff, sizeof attributes);
    attributes.fragsize = uint32_t(pa_bytes_per_second(&sampleFormat) / fragmentsPerSecond);
    const auto flags = pa_stream_flags_t(PA_STREAM_START_CORKED | PA_STREAM_ADJUST_LATENCY | PA_STREAM_DONT_MOVE);
    const bool connected = pa_stream_connect_record(m_stream, sink.monitorSource.constData(), &attributes, flags) == 0;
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
            : serverError(context);
        closeLocked();
        throw SoundServerError::stream(QStringLiteral("Monitor stream did not start: ") + reason);
    }
}

ApplicationAudioTap::Format PulseApplicationAudioTap::format()
{
    m_connection->ensureConnected();
    PulseMainloopLock lock(m_connection->mainloop());
    if (!m_stream)
        throw SoundServerError::stream(QStringLiteral("No playback stream is monitored"));
    SinkInputQuery input;
    m_connection->finishLocked(
        pa_context_get_sink_input_info(m_connection->context(), m_sinkInput, onSinkInputInfo, &input), "sink input");
    if (input.found.empty())
        throw SoundServerError::noSuchSource(QStringLiteral("The monitored playback stream is gone"));
    const pa_sample_spec* sampleFormat = pa_stream_get_sample_spec(m_stream);
    Format format;
    format.isFloat = sampleFormat && sampleFormat->format == PA_SAMPLE_FLOAT32LE;
    format.isBigEndian = false;
    // The record stream keeps the rate it opened with (the server would
    // resample); the playback stream's own rate is what tells a change.
    format.sampleRate = input.found.front().sampleRate;
    format.channels = sampleFormat ? sampleFormat->channels : 0;
    format.bitsPerChannel = sampleFormat ? uint32_t(pa_sample_size(sampleFormat) * 8) : 0;
    format.bytesPerFrame = sampleFormat ? uint32_t(pa_frame_size(sampleFormat)) : 0;
    return format;
}

void PulseApplicationAudioTap::setOnChange(std::function<void()> onChange)
{
    std::lock_guard lock(m_changeMutex);
    m_onChange = std::move(onChange);
}

void PulseApplicationAudioTap::setReader(Reader reader)
{
    m_connection->ensureConnected();
    PulseMainloopLock lock(m_connection->mainloop());
    m_reader = std::move(reader);
}

void PulseApplicationAudioTap::start()
{
    m_connection->ensureConnected();
    PulseMainloopLock lock(m_connection->mainloop());
    if (!m_stream)
        throw SoundServerError::stream(QStringLiteral("No playback stream is monitored"));
    m_connection->finishLocked(pa_stream_cork(m_stream, 0, onSuccess, nullptr), "start monitor");
}

void PulseApplicationAudioTap::stop()
{
    if (!m_connection->mainloop())
        return;
    PulseMainloopLock lock(m_connection->mainloop());
    // The reader runs only under this lock, so none runs once it is cleared.
    m_reader = nullptr;
    if (m_stream && pa_stream_get_state(m_stream) == PA_STREAM_READY) {
        if (pa_operation* op = pa_stream_cork(m_stream, 1, onSuccess, nullptr))
            pa_operation_unref(op);
    }
}

void PulseApplicationAudioTap::close()
{
    if (!m_connection || !m_connection->mainloop())
        return;
    PulseMainloopLock lock(m_connection->mainloop());
    closeLocked();
}

void PulseApplicationAudioTap::closeLocked()
{
    m_reader = nullptr;
    if (!m_stream)
        return;
    pa_context_set_subscribe_callback(m_connection->context(), nullptr, nullptr);
    pa_stream_set_state_callback(m_stream, nullptr, nullptr);
    pa_stream_set_read_callback(m_stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(m_stream)) && pa_stream_get_state(m_stream) != PA_STREAM_UNCONNECTED)
        pa_stream_disconnect(m_stream);
    pa_stream_unref(m_stream);
    m_stream = nullptr;
}

void PulseApplicationAudioTap::notifyChange()
{
    if (m_changeReported)
        return;
    m_changeReported = true;
    std::function<void()> onChange;
    {
        std::lock_guard lock(m_changeMutex);
        onChange = m_onChange;
    }
    if (onChange)
        onChange();
}

void PulseApplicationAudioTap::handleRead(pa_stream* stream)
{
    while (pa_stream_readable_size(stream) > 0) {
        const void* data = nullptr;
        size_t bytes = 0;
        if (pa_stream_peek(stream, &data, &bytes) < 0 || bytes == 0)
            return;
        if (data) {
            deliver(data, bytes);
        } else if (m_anchored) {
            // A hole: audio the server could not keep. The next block's stamp
            // lies after it, so the gap stays visible.
            m_framesSinceAnchor += bytes / sizeof(float);
        }
        pa_stream_drop(stream);
    }
}

void PulseApplicationAudioTap::deliver(const void* data, std::size_t bytes)
{
    const pa_sample_spec* sampleFormat = pa_stream_get_sample_spec(m_stream);
    if (!sampleFormat || sampleFormat->rate == 0)
        return;
    const std::size_t frameBytes = sizeof(float);
    if (!m_anchored) {
        // The first block ended a moment ago: its first sample was played
        // its own length before now.
        const uint64_t length = uint64_t(bytes / frameBytes) * 1'000'000'000ull / sampleFormat->rate;
        const uint64_t now = uptimeNanos();
        m_anchorNanos = now > length ? now - length : 0;
        m_anchored = true;
    }
    const auto* bytesIn = static_cast<const char*>(data);
    for (std::size_t offset = 0; offset < bytes; offset += maximumBufferBytes) {
        const std::size_t part = std::min(maximumBufferBytes, bytes - offset);
        const uint64_t stamp = m_anchorNanos + m_framesSinceAnchor * 1'000'000'000ull / sampleFormat->rate;
        m_framesSinceAnchor += part / frameBytes;
        if (m_reader)
            m_reader({Buffer{.data = bytesIn + offset, .bytes = part, .channels = sampleFormat->channels}},
                     stamp > 0 ? std::optional<uint64_t>(stamp) : std::nullopt);
    }
}

void PulseApplicationAudioTap::handleStreamState(pa_stream* stream)
{
    pa_threaded_mainloop_signal(m_connection->mainloop(), 0);
    const pa_stream_state_t state = pa_stream_get_state(stream);
    // The server ends a monitor whose sink input went away or moved.
    if ((state == PA_STREAM_FAILED || state == PA_STREAM_TERMINATED) && stream == m_stream)
        notifyChange();
}

void PulseApplicationAudioTap::handleEvent(unsigned facility, unsigned type, uint32_t index)
{
    if (!m_stream || facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT || index != m_sinkInput)
        return;
    if (type == PA_SUBSCRIPTION_EVENT_REMOVE) {
        notifyChange();
    } else if (type == PA_SUBSCRIPTION_EVENT_CHANGE) {
        // Volume and cork changes arrive as changes too; only a new format counts.
        if (pa_operation* op = pa_context_get_sink_input_info(m_connection->context(), index, onChangedSinkInput, this))
            pa_operation_unref(op);
    }
}

void PulseApplicationAudioTap::handleChangedSinkInput(double rate, uint32_t)
{
    // Other channel counts are mixed down by the server; only the rate counts.
    if (m_stream && rate != m_openedRate)
        notifyChange();
}
