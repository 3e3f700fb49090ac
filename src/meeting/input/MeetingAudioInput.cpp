#include "meeting/input/MeetingAudioInput.h"

#include "audio/AudioError.h"
#include "audio/Resampler.h"
#include "core/queue/MainQueue.h"
#include "core/queue/SerialQueue.h"
#include "meeting/input/MeetingTrackStream.h"

#include <cmath>

struct MeetingAudioInput::State {
    std::shared_ptr<MeetingTrackStream> stream;
    std::function<void()> onProblem;
    std::unique_ptr<Resampler> converter;
    std::optional<double> firstFrame;
    std::optional<double> sourceRate;
    qint64 acceptedSamples = 0;
    bool ended = false;
};

MeetingAudioInput::MeetingAudioInput(std::shared_ptr<MeetingTrackStream> stream, std::function<void()> onProblem)
    : m_state(std::make_unique<State>())
    , m_queue(std::make_unique<SerialQueue>(QStringLiteral("ai.talvenora.quive.meeting.input")))
{
    m_state->stream = std::move(stream);
    m_state->onProblem = std::move(onProblem);
}

MeetingAudioInput::~MeetingAudioInput()
{
    m_queue.reset();
}

void MeetingAudioInput::append(QByteArray pcm, double rate, double time)
{
    m_queue->async([this, pcm = std::move(pcm), rate, time] { appendOnQueue(pcm, rate, time); });
}

void MeetingAudioInput::finish()
{
    m_queue->async([this] { finishOnQueue(); });
}

void MeetingAudioInput::cancel()
{
    m_queue->async([this] {
        if (m_state->ended)
            return;
        m_state->ended = true;
        m_state->stream->cancel();
    });
}

void MeetingAudioInput::interrupt()
{
    m_queue->async([this] {
        if (m_state->ended)
            return;
        m_state->ended = true;
        m_state->stream->interrupt();
    });
}

std::optional<double> MeetingAudioInput::origin()
{
    return m_queue->sync<std::optional<double>>([this] { return m_state->firstFrame; });
}

void MeetingAudioInput::appendOnQueue(const QByteArray& pcm, double rate, double time)
{
    State& s = *m_state;
    if (s.ended || pcm.isEmpty())
        return;
    const bool rateUsable = std::isfinite(rate) && rate >= minimumRate && rate <= maximumRate;
    if (!std::isfinite(time) || pcm.size() % 2 != 0 || !rateUsable || (s.sourceRate && *s.sourceRate != rate)) {
        fail();
        return;
    }
    if (!s.firstFrame) {
        s.firstFrame = time;
        s.sourceRate = rate;
    }
    const double expected = *s.firstFrame + double(s.acceptedSamples) / rate;
    if (std::abs(time - expected) > continuityTolerance) {
        fail();
        return;
    }
    s.acceptedSamples += pcm.size() / 2;
    if (rate == outputRate) {
        s.stream->append(pcm);
        return;
    }
    if (!convert(pcm, rate))
        fail();
}

bool MeetingAudioInput::convert(const QByteArray& pcm, double rate)
{
    State& s = *m_state;
    try {
        if (!s.converter)
            s.converter = std::make_unique<Resampler>(AudioFormat::int16(rate, 1), outputRate);
        const qint64 samples = pcm.size() / 2;
        const int capacity = int(std::ceil(outputRate * double(samples) / rate)) + 64;
        QByteArray output(qsizetype(capacity) * 2, Qt::Uninitialized);
        const int written = s.converter->convert(pcm.constData(), uint32_t(samples),
                                                 reinterpret_cast<int16_t*>(output.data()), capacity);
        if (written < 0)
            return false;
        if (written > 0) {
            output.truncate(qsizetype(written) * 2);
            s.stream->append(output);
        }
        return true;
    } catch (const AudioError&) {
        return false;
    }
}

void MeetingAudioInput::finishOnQueue()
{
    State& s = *m_state;
    if (s.ended)
        return;
    if (!s.firstFrame) {
        fail();
        return;
    }
    if (s.converter) {
        // The converter keeps a few samples back for the next chunk; the
        // track's end is where they belong.
        const QByteArray tail = s.converter->flush();
        if (!tail.isEmpty())
            s.stream->append(tail);
    }
    s.ended = true;
    s.stream->finish();
}

void MeetingAudioInput::fail()
{
    State& s = *m_state;
    s.ended = true;
    s.stream->interrupt();
    if (s.onProblem)
        MainQueue::async(s.onProblem);
}
