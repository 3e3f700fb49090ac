#include "platform/linux/PulseSamplePlayback.h"

#include "core/log/Log.h"
#include "platform/SoundServerError.h"
#include "platform/linux/PulseCallbacks.h"
#include "platform/linux/PulseConnection.h"
#include "platform/linux/PulseMainloopLock.h"

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <cctype>
#include <unistd.h>

namespace {

using Callbacks = PulseCallbacks<PulseSamplePlayback>;

void onUploadWrite(pa_stream* stream, std::size_t bytes, void* self) noexcept
{
    Callbacks::call(self, [stream, bytes](PulseSamplePlayback& owner) { owner.handleUploadWrite(stream, bytes); });
}

void onPlayed(pa_context*, uint32_t sinkInput, void* self) noexcept
{
    Callbacks::call(self, [sinkInput](PulseSamplePlayback& owner) { owner.handlePlayed(sinkInput); });
}

void finishAndRelease(pa_operation* operation)
{
    if (operation)
        pa_operation_unref(operation);
}

}

std::unique_ptr<SamplePlayback> SamplePlayback::makeLive()
{
    return std::make_unique<PulseSamplePlayback>();
}

PulseSamplePlayback::PulseSamplePlayback()
    : m_connection(std::make_unique<PulseConnection>())
{
}

PulseSamplePlayback::~PulseSamplePlayback()
{
    if (pa_threaded_mainloop* loop = m_connection->mainloop()) {
        PulseMainloopLock lock(loop);
        if (isReadyLocked())
            pa_context_set_subscribe_callback(m_connection->context(), nullptr, nullptr);
        for (auto& [name, sample] : m_samples)
            dropStreamLocked(sample);
        removeSamplesLocked();
        m_pendingPlays.clear();
    }
    // Joins the mainloop thread while every member it may reach still exists;
    // pending answers are cancelled with the connection.
    m_connection.reset();
}

QByteArray PulseSamplePlayback::serverName(const QString& name)
{
    QByteArray word = name.toLatin1();
    // The server accepts letters, digits, '.', '-' and '_' in a name.
    std::replace_if(
        word.begin(), word.end(),
        [](char c) { return !(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.'); }, '_');
    return "vorlentic-" + QByteArray::number(qint64(::getpid())) + '-' + word;
}

void PulseSamplePlayback::upload(const QString& name, const SampleClip& clip)
{
    std::optional<PulseMainloopLock> lock;
    if (pa_threaded_mainloop* loop = m_connection->mainloop())
        lock.emplace(loop);
    Sample& sample = m_samples[name];
    sample.name = name;
    sample.serverName = serverName(name);
    dropStreamLocked(sample);
    sample.upload = Upload::none;
    sample.clip = clip;
    // Sent now when the server is there; otherwise the first play connects.
    if (lock && isReadyLocked())
        startUploadLocked(sample);
}

void PulseSamplePlayback::play(const QString& name, float volume)
{
    if (!m_samples.contains(name) || !connect())
        return;
    PulseMainloopLock lock(m_connection->mainloop());
    Sample& sample = m_samples.at(name);
    ++sample.played;
    switch (sample.upload) {
    case Upload::ready:
        playLocked(sample, volume);
        break;
    case Upload::none:
        sample.pendingVolume = volume;
        startUploadLocked(sample);
        break;
    case Upload::sending:
    case Upload::finishing:
        sample.pendingVolume = volume;
        break;
    }
}

void PulseSamplePlayback::stop(const QString& name)
{
    pa_threaded_mainloop* loop = m_connection->mainloop();
    if (!loop)
        return; // never connected: nothing sounds
    PulseMainloopLock lock(loop);
    const auto found = m_samples.find(name);
    if (found == m_samples.end())
        return;
    Sample& sample = found->second;
    sample.pendingVolume.reset();
    sample.stoppedAt = sample.played;
    for (const uint32_t sinkInput : std::exchange(sample.sinkInputs, {}))
        killLocked(sinkInput);
}

bool PulseSamplePlayback::connect()
{
    if (m_connection->isConnected())
        return true;
    // What the old connection knew (uploads, sounds) went with its server.
    forgetServer();
    try {
        m_connection->ensureConnected();
    } catch (const SoundServerError& error) {
        // Once until the server is back: a missing server is a normal state
        // of a desktop, and every cue would log it again.
        if (!m_silenceLogged)
            Log::warn(QStringLiteral("Cue sounds are silent: %1").arg(error.description()));
        m_silenceLogged = true;
        return false;
    }
    m_silenceLogged = false;
    PulseMainloopLock lock(m_connection->mainloop());
    pa_context* context = m_connection->context();
    // The server tells when a sound ends, so a stop never names a sink input
    // that has ended (and whose index another client's sound may now carry).
    pa_context_set_subscribe_callback(context, Callbacks::onEvent, this);
    finishAndRelease(pa_context_subscribe(context, PA_SUBSCRIPTION_MASK_SINK_INPUT, nullptr, nullptr));
    for (auto& [name, sample] : m_samples)
        startUploadLocked(sample);
    return true;
}

bool PulseSamplePlayback::isReadyLocked() const
{
    return m_connection->context() && pa_context_get_state(m_connection->context()) == PA_CONTEXT_READY;
}

void PulseSamplePlayback::forgetServer()
{
    pa_threaded_mainloop* loop = m_connection->mainloop();
    if (!loop)
        return;
    PulseMainloopLock lock(loop);
    for (auto& [name, sample] : m_samples) {
        dropStreamLocked(sample);
        sample.upload = Upload::none;
        sample.pendingVolume.reset();
        sample.sinkInputs.clear();
    }
    m_pendingPlays.clear();
}

void PulseSamplePlayback::dropStreamLocked(Sample& sample)
{
    pa_stream* stream = std::exchange(sample.stream, nullptr);
    if (!stream)
        return;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    if (PA_STREAM_IS_GOOD(pa_stream_get_state(stream)))
        pa_stream_disconnect(stream);
    pa_stream_unref(stream);
}

void PulseSamplePlayback::startUploadLocked(Sample& sample)
{
    if (sample.upload != Upload::none)
        return;
    const SampleClip& clip = sample.clip;
    const pa_sample_spec sampleFormat{.format = PA_SAMPLE_S16LE, .rate = clip.sampleRate, .channels = clip.channels};
    if (!pa_sample_spec_valid(&sampleFormat) || clip.pcm.isEmpty() || clip.pcm.size() % clip.frameBytes() != 0) {
        Log::warn(QStringLiteral("Cue sound %1 has no playable frames").arg(sample.name));
        sample.pendingVolume.reset();
        return;
    }
    // An upload stream's name is the name the clip gets in the cache.
    pa_stream* stream = pa_stream_new(m_connection->context(), sample.serverName.constData(), &sampleFormat, nullptr);
    if (!stream) {
        sample.pendingVolume.reset();
        return;
    }
    pa_stream_set_state_callback(stream, Callbacks::onStreamState, this);
    pa_stream_set_write_callback(stream, onUploadWrite, this);
    if (pa_stream_connect_upload(stream, std::size_t(clip.pcm.size())) < 0) {
        pa_stream_set_state_callback(stream, nullptr, nullptr);
        pa_stream_set_write_callback(stream, nullptr, nullptr);
        pa_stream_unref(stream);
        sample.pendingVolume.reset();
        return;
    }
    sample.stream = stream;
    sample.sent = 0;
    sample.upload = Upload::sending;
}

void PulseSamplePlayback::playLocked(Sample& sample, float volume)
{
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_MEDIA_ROLE, "event");
    pa_proplist_sets(properties, PA_PROP_EVENT_ID, sample.serverName.constData());
    pa_operation* operation = pa_context_play_sample_with_proplist(
        m_connection->context(), sample.serverName.constData(), nullptr,
        pa_sw_volume_from_linear(std::clamp(double(volume), 0.0, 1.0)), properties, onPlayed, this);
    pa_proplist_free(properties);
    if (!operation)
        return;
    pa_operation_unref(operation);
    m_pendingPlays.push_back({.name = sample.name, .serial = sample.played});
}

void PulseSamplePlayback::killLocked(uint32_t sinkInput)
{
    finishAndRelease(pa_context_kill_sink_input(m_connection->context(), sinkInput, nullptr, nullptr));
}

void PulseSamplePlayback::removeSamplesLocked()
{
    if (!isReadyLocked())
        return;
    // The cache outlives our connection: what this process put there is
    // taken out again, waiting (bounded) so the requests leave before the
    // connection closes.
    std::vector<pa_operation*> removals;
    for (auto& [name, sample] : m_samples) {
        if (sample.upload != Upload::ready)
            continue;
        if (pa_operation* removal
            = pa_context_remove_sample(m_connection->context(), sample.serverName.constData(), nullptr, nullptr))
            removals.push_back(removal);
    }
    m_connection->waitLocked(
        [&] {
            return std::all_of(removals.begin(), removals.end(), [](pa_operation* removal) {
                return pa_operation_get_state(removal) != PA_OPERATION_RUNNING;
            });
        },
        PulseConnection::queryTimeout);
    for (pa_operation* removal : removals) {
        if (pa_operation_get_state(removal) == PA_OPERATION_RUNNING)
            pa_operation_cancel(removal);
        pa_operation_unref(removal);
    }
}

PulseSamplePlayback::Sample* PulseSamplePlayback::sampleOf(pa_stream* stream)
{
    for (auto& [name, sample] : m_samples)
        if (sample.stream == stream)
            return &sample;
    return nullptr;
}

void PulseSamplePlayback::handleUploadWrite(pa_stream* stream, std::size_t bytes)
{
    Sample* sample = sampleOf(stream);
    if (!sample || sample->upload != Upload::sending)
        return;
    const QByteArray& pcm = sample->clip.pcm;
    const qsizetype count = std::min(qsizetype(bytes), pcm.size() - sample->sent);
    if (count > 0) {
        if (pa_stream_write(stream, pcm.constData() + sample->sent, std::size_t(count), nullptr, 0, PA_SEEK_RELATIVE)
            < 0)
            return; // the stream fails and its state says so
        sample->sent += count;
    }
    if (sample->sent < pcm.size())
        return;
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    sample->upload = Upload::finishing;
    pa_stream_finish_upload(stream);
}

void PulseSamplePlayback::handleStreamState(pa_stream* stream)
{
    Sample* sample = sampleOf(stream);
    if (!sample)
        return;
    const pa_stream_state_t state = pa_stream_get_state(stream);
    if (PA_STREAM_IS_GOOD(state))
        return;
    // An upload ends in `terminated` once the server has the whole clip;
    // anything else (a refusal, a stream that ended early) leaves it unsent
    // and the next play sends it again.
    const bool arrived = state == PA_STREAM_TERMINATED && sample->upload == Upload::finishing;
    dropStreamLocked(*sample);
    sample->upload = arrived ? Upload::ready : Upload::none;
    const std::optional<float> pending = std::exchange(sample->pendingVolume, std::nullopt);
    if (!arrived) {
        Log::warn(QStringLiteral("Cue sound %1 could not be sent to the sound server: %2")
                      .arg(sample->name, QString::fromUtf8(pa_strerror(pa_context_errno(m_connection->context())))));
        return;
    }
    if (pending)
        playLocked(*sample, *pending);
}

void PulseSamplePlayback::handlePlayed(uint32_t sinkInput)
{
    if (m_pendingPlays.empty())
        return;
    const PendingPlay asked = m_pendingPlays.front();
    m_pendingPlays.pop_front();
    const auto found = m_samples.find(asked.name);
    if (found == m_samples.end())
        return;
    Sample& sample = found->second;
    if (sinkInput == PA_INVALID_INDEX) {
        // Most likely the clip left the cache (another client removed it):
        // the next play sends it again.
        if (sample.upload == Upload::ready)
            sample.upload = Upload::none;
        return;
    }
    if (asked.serial <= sample.stoppedAt)
        killLocked(sinkInput); // stopped before the server said what it started
    else
        sample.sinkInputs.push_back(sinkInput);
}

void PulseSamplePlayback::handleEvent(unsigned facility, unsigned type, uint32_t index)
{
    if (facility != PA_SUBSCRIPTION_EVENT_SINK_INPUT || type != PA_SUBSCRIPTION_EVENT_REMOVE)
        return;
    for (auto& [name, sample] : m_samples)
        std::erase(sample.sinkInputs, index);
}
