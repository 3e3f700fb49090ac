#include "platform/linux/PulseOutputVolume.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cmath>

namespace {

using SteadyClock = std::chrono::steady_clock;

// One short-lived connection driven by its own (non-threaded) main loop on
// the caller's thread, so every wait is bounded by the deadline.
class Connection {
public:
    explicit Connection(std::chrono::milliseconds timeout)
        : m_deadline(SteadyClock::now() + timeout)
    {
        m_loop = pa_mainloop_new();
        if (!m_loop)
            return;
        m_context = pa_context_new(pa_mainloop_get_api(m_loop), "Vorlentic");
        if (!m_context || pa_context_connect(m_context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0)
            return;
        const bool settled = runUntil([this] {
            const pa_context_state_t state = pa_context_get_state(m_context);
            return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
        });
        m_ready = settled && pa_context_get_state(m_context) == PA_CONTEXT_READY;
    }
    ~Connection()
    {
        if (m_context) {
            pa_context_disconnect(m_context);
            pa_context_unref(m_context);
        }
        if (m_loop)
            pa_mainloop_free(m_loop);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool ready() const { return m_ready; }
    pa_context* context() const { return m_context; }

    // Runs the operation to its end; one that outlives the deadline is
    // cancelled so its callback never fires on a dead stack frame.
    bool finish(pa_operation* operation)
    {
        if (!operation)
            return false;
        const bool done = runUntil([operation] { return pa_operation_get_state(operation) != PA_OPERATION_RUNNING; });
        if (!done)
            pa_operation_cancel(operation);
        pa_operation_unref(operation);
        return done;
    }

private:
    template <typename Done>
    bool runUntil(Done done)
    {
        while (!done()) {
            const auto remaining
                = std::chrono::duration_cast<std::chrono::microseconds>(m_deadline - SteadyClock::now());
            if (remaining.count() <= 0)
                return false;
            if (pa_mainloop_prepare(m_loop, int(std::min<long long>(remaining.count(), 1'000'000'000))) < 0
                || pa_mainloop_poll(m_loop) < 0 || pa_mainloop_dispatch(m_loop) < 0)
                return false;
        }
        return true;
    }

    SteadyClock::time_point m_deadline;
    pa_mainloop* m_loop = nullptr;
    pa_context* m_context = nullptr;
    bool m_ready = false;
};

struct SinkVolume {
    bool found = false;
    pa_cvolume volume{};
};

void onServerInfo(pa_context*, const pa_server_info* info, void* userdata)
{
    auto* name = static_cast<std::optional<QString>*>(userdata);
    if (info && info->default_sink_name && *info->default_sink_name)
        *name = QString::fromUtf8(info->default_sink_name);
}

void onSinkInfo(pa_context*, const pa_sink_info* info, int eol, void* userdata)
{
    auto* result = static_cast<SinkVolume*>(userdata);
    if (eol == 0 && info && !result->found) {
        result->found = true;
        result->volume = info->volume;
    }
}

void onSuccess(pa_context*, int success, void* userdata)
{
    *static_cast<bool*>(userdata) = success != 0;
}

std::optional<SinkVolume> readSink(Connection& connection, const QString& uid)
{
    SinkVolume result;
    const QByteArray name = uid.toUtf8();
    if (!connection.finish(
            pa_context_get_sink_info_by_name(connection.context(), name.constData(), onSinkInfo, &result))
        || !result.found || !pa_cvolume_valid(&result.volume))
        return std::nullopt;
    return result;
}

}

PulseOutputVolume::PulseOutputVolume(std::chrono::milliseconds timeout)
    : m_timeout(timeout)
{
}

std::optional<QString> PulseOutputVolume::defaultDeviceUID()
{
    Connection connection(m_timeout);
    if (!connection.ready())
        return std::nullopt;
    std::optional<QString> name;
    if (!connection.finish(pa_context_get_server_info(connection.context(), onServerInfo, &name)))
        return std::nullopt;
    return name;
}

std::optional<float> PulseOutputVolume::volume(const QString& deviceUID)
{
    Connection connection(m_timeout);
    if (!connection.ready())
        return std::nullopt;
    const auto sink = readSink(connection, deviceUID);
    if (!sink)
        return std::nullopt;
    return float(double(pa_cvolume_max(&sink->volume)) / double(PA_VOLUME_NORM));
}

bool PulseOutputVolume::setVolume(float volume, const QString& deviceUID)
{
    Connection connection(m_timeout);
    if (!connection.ready())
        return false;
    auto sink = readSink(connection, deviceUID);
    if (!sink)
        return false;
    const double clamped = std::clamp(double(volume), 0.0, 1.0);
    // Scaling keeps the balance between the channels.
    pa_cvolume_scale(&sink->volume, pa_volume_t(std::lround(clamped * double(PA_VOLUME_NORM))));
    bool accepted = false;
    const QByteArray name = deviceUID.toUtf8();
    if (!connection.finish(pa_context_set_sink_volume_by_name(connection.context(), name.constData(), &sink->volume,
                                                              onSuccess, &accepted)))
        return false;
    return accepted;
}
