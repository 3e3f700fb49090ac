#include "platform/linux/PulseConnection.h"
#include "platform/linux/PulseMainloopLock.h"

#include "platform/SoundServerError.h"

#include <pulse/pulseaudio.h>
#include <pulse/thread-mainloop.h>

#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

QString propertyOf(const pa_proplist* list, const char* key)
{
    const char* value = list ? pa_proplist_gets(list, key) : nullptr;
    return value ? QString::fromUtf8(value) : QString();
}

AudioSourceInfo infoFrom(const pa_source_info& source)
{
    AudioSourceInfo info;
    info.id = PulseConnection::idFromIndex(source.index);
    info.name = QString::fromUtf8(source.name ? source.name : "");
    info.description = QString::fromUtf8(source.description ? source.description : "");
    info.sampleRate = source.sample_spec.rate;
    info.channelCount = source.sample_spec.channels;
    info.isMonitor = source.monitor_of_sink != PA_INVALID_INDEX;
    info.classify(propertyOf(source.proplist, PA_PROP_DEVICE_BUS), propertyOf(source.proplist, PA_PROP_DEVICE_API),
                  propertyOf(source.proplist, PA_PROP_DEVICE_FORM_FACTOR), source.card != PA_INVALID_INDEX);
    return info;
}

struct SourceQuery {
    std::vector<AudioSourceInfo> found;
    bool done = false;
};

void onSourceInfo(pa_context*, const pa_source_info* source, int eol, void* userdata) noexcept
{
    auto* query = static_cast<SourceQuery*>(userdata);
    if (eol != 0) {
        query->done = true;
        return;
    }
    if (source)
        query->found.push_back(infoFrom(*source));
}

struct ServerQuery {
    QString defaultSource;
    bool done = false;
};

void onServerInfo(pa_context*, const pa_server_info* server, void* userdata) noexcept
{
    auto* query = static_cast<ServerQuery*>(userdata);
    if (server && server->default_source_name)
        query->defaultSource = QString::fromUtf8(server->default_source_name);
    query->done = true;
}

void onContextState(pa_context*, void* userdata) noexcept
{
    pa_threaded_mainloop_signal(static_cast<pa_threaded_mainloop*>(userdata), 0);
}

}

PulseConnection::PulseConnection() = default;

PulseConnection::~PulseConnection()
{
    tearDown();
}

void PulseConnection::tearDown()
{
    if (!m_mainloop)
        return;
    if (m_context) {
        pa_threaded_mainloop_lock(m_mainloop);
        pa_context_set_state_callback(m_context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_context, nullptr, nullptr);
        pa_context_disconnect(m_context);
        pa_threaded_mainloop_unlock(m_mainloop);
    }
    // Quit the loop and join its thread before anything it uses is freed.
    pa_threaded_mainloop_stop(m_mainloop);
    if (m_context)
        pa_context_unref(m_context);
    pa_threaded_mainloop_free(m_mainloop);
    m_context = nullptr;
    m_mainloop = nullptr;
}

bool PulseConnection::isConnected()
{
    if (!m_mainloop || !m_context)
        return false;
    PulseMainloopLock lock(m_mainloop);
    return pa_context_get_state(m_context) == PA_CONTEXT_READY;
}

void PulseConnection::ensureConnected()
{
    if (isConnected())
        return;
    tearDown();

    m_mainloop = pa_threaded_mainloop_new();
    if (!m_mainloop)
        throw SoundServerError::mainloop(QStringLiteral("Cannot create the sound-server mainloop"));
    pa_threaded_mainloop_set_name(m_mainloop, "capture-pulse");
    m_context = pa_context_new(pa_threaded_mainloop_get_api(m_mainloop), "Talvenora Quive");
    if (!m_context) {
        tearDown();
        throw SoundServerError::context(QStringLiteral("Cannot create a sound-server context"));
    }
    pa_context_set_state_callback(m_context, onContextState, m_mainloop);
    // Never spawn a server of our own: we use the one that is there.
    if (pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        const QString reason = QString::fromUtf8(pa_strerror(pa_context_errno(m_context)));
        tearDown();
        throw SoundServerError::refused(QStringLiteral("Sound server refused the connection: ") + reason);
    }
    if (pa_threaded_mainloop_start(m_mainloop) < 0) {
        tearDown();
        throw SoundServerError::mainloop(QStringLiteral("Cannot start the sound-server mainloop"));
    }

    pa_context_state_t state = PA_CONTEXT_UNCONNECTED;
    {
        PulseMainloopLock lock(m_mainloop);
        waitLocked(
            [&] {
                state = pa_context_get_state(m_context);
                return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
            },
            connectTimeout);
    }
    if (state == PA_CONTEXT_READY)
        return;
    QString reason;
    if (PA_CONTEXT_IS_GOOD(state)) {
        reason = QStringLiteral("Sound server did not answer within %1 ms").arg(connectTimeout.count());
        tearDown();
        throw SoundServerError::timeout(reason);
    }
    {
        PulseMainloopLock lock(m_mainloop);
        reason = QString::fromUtf8(pa_strerror(pa_context_errno(m_context)));
    }
    tearDown();
    throw SoundServerError::refused(QStringLiteral("Sound server refused the connection: ") + reason);
}

bool PulseConnection::waitLocked(const std::function<bool()>& done, std::chrono::milliseconds timeout)
{
    // pa_threaded_mainloop_wait has no time-out; a short poll keeps every
    // wait bounded even when the server never answers.
    const auto deadline = Clock::now() + timeout;
    while (!done()) {
        if (Clock::now() >= deadline)
            return false;
        pa_threaded_mainloop_unlock(m_mainloop);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        pa_threaded_mainloop_lock(m_mainloop);
    }
    return true;
}

void PulseConnection::finishLocked(pa_operation* operation, const char* what)
{
    if (!operation)
        throw SoundServerError::operation(
            QStringLiteral("Sound server request failed (%1): %2")
                .arg(QLatin1String(what), QString::fromUtf8(pa_strerror(pa_context_errno(m_context)))));
    const bool finished
        = waitLocked([&] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; }, queryTimeout);
    if (!finished)
        pa_operation_cancel(operation);
    pa_operation_unref(operation);
    if (!finished)
        throw SoundServerError::timeout(QStringLiteral("Sound server did not answer (%1)").arg(QLatin1String(what)));
}

std::vector<AudioSourceInfo> PulseConnection::sources()
{
    ensureConnected();
    SourceQuery query;
    PulseMainloopLock lock(m_mainloop);
    finishLocked(pa_context_get_source_info_list(m_context, onSourceInfo, &query), "source list");
    return query.found;
}

std::optional<AudioSourceInfo> PulseConnection::source(uint32_t id)
{
    if (id == 0)
        return std::nullopt;
    ensureConnected();
    SourceQuery query;
    PulseMainloopLock lock(m_mainloop);
    finishLocked(pa_context_get_source_info_by_index(m_context, indexFromID(id), onSourceInfo, &query), "source");
    if (query.found.empty())
        return std::nullopt;
    return query.found.front();
}

std::optional<AudioSourceInfo> PulseConnection::sourceNamed(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    ensureConnected();
    SourceQuery query;
    const QByteArray utf8 = name.toUtf8();
    PulseMainloopLock lock(m_mainloop);
    finishLocked(pa_context_get_source_info_by_name(m_context, utf8.constData(), onSourceInfo, &query), "source");
    if (query.found.empty())
        return std::nullopt;
    return query.found.front();
}

QString PulseConnection::defaultSourceName()
{
    ensureConnected();
    ServerQuery query;
    PulseMainloopLock lock(m_mainloop);
    finishLocked(pa_context_get_server_info(m_context, onServerInfo, &query), "server");
    return query.defaultSource;
}
