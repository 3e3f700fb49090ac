#include "meeting/relay/MeetingSpeakerStream.h"

#include "net/WebSocketClient.h"

#include "core/time/LiveClock.h"

using namespace Qt::StringLiterals;

namespace MeetingSpeakerStreaming {

namespace {

// The authorisation runs off the queue's own work items, as a task started
// on the queue's thread; it resumes there and hands its session back only
// while the stream still exists and still waits for it.
QCoro::Task<void> runAuthorization(Stream::Authorize authorize, CancellationToken token, LifetimeGuard::Watcher alive,
                                   std::function<void(std::optional<RelaySession>)> done)
{
    std::optional<RelaySession> session;
    try {
        auto task = authorize(token);
        session = co_await task;
    } catch (...) {
        // A thrown error counts as no session.
    }
    if (token.isCancelled() || !alive.alive())
        co_return;
    done(std::move(session));
}

}

Stream::Stream(QString track, Authorize authorize, std::function<void(Result)> onFinal,
               std::function<void(std::vector<Segment>)> onInterrupted, SocketFactory socketFactory, Clock* clock)
    : m_track(std::move(track))
    , m_clock(clock ? *clock : LiveClock::shared())
    , m_session(u"com.talvenora.quive.meeting-speaker-stream"_s, m_clock)
    , m_authorize(std::move(authorize))
    , m_onFinal(std::move(onFinal))
    , m_onInterrupted(std::move(onInterrupted))
    , m_link(m_session, socketFactory ? std::move(socketFactory) : relaySocketFactory(m_clock))
    , m_relay(m_track)
{
}

Stream::~Stream()
{
    m_link.cancel();
    m_session.end([this] {
        m_timeout.cancel();
        m_delayedDrain.cancel();
        if (m_authorization)
            m_authorization->cancel();
        m_link.release();
    });
}

Stream::SocketFactory Stream::relaySocketFactory(Clock& clock)
{
    return [clock = &clock](const QUrl& url, const Headers& headers, SerialQueue& queue) {
        return std::make_shared<WebSocketClient>(queue, url, headers, true, clock);
    };
}

void Stream::start()
{
    m_session.post([this] { startOnQueue(); });
}

void Stream::append(const QByteArray& pcm)
{
    if (pcm.isEmpty())
        return;
    m_session.post([this, pcm]() mutable { appendOnQueue(std::move(pcm)); });
}

void Stream::finish()
{
    m_session.post([this] { finishOnQueue(); });
}

void Stream::cancel()
{
    m_session.post([this] { complete(Outcome::nothing); });
}

void Stream::interrupt()
{
    m_session.post([this] { fail(Failure::Kind::incompleteFinal); });
}

Stream::Phase Stream::phase() const
{
    return m_session.sync<Phase>([this] { return m_phase; });
}

void Stream::startOnQueue()
{
    if (m_phase != Phase::idle)
        return;
    m_phase = Phase::authorizing;
    arm(authorizationTimeLimit, Failure::Kind::handshakeTimeout);
    m_authorization.emplace();
    auto task = runAuthorization(m_authorize, m_authorization->token(), m_session.watch(),
                                 [this](std::optional<RelaySession> session) {
                                     // The task resumes on this queue, so the
                                     // step runs at once, in order.
                                     authorized(std::move(session));
                                 });
}

void Stream::authorized(std::optional<RelaySession> session)
{
    if (m_phase != Phase::authorizing)
        return;
    m_authorization.reset();
    if (!session) {
        fail(Failure::Kind::connection);
        return;
    }
    Headers headers;
    try {
        headers = MeetingAzureRelayProtocol::headers(session->ticket);
    } catch (const MeetingAzureRelayProtocol::Failure&) {
        fail(Failure::Kind::connection);
        return;
    }
    m_phase = Phase::connecting;
    arm(handshakeTimeLimit, Failure::Kind::handshakeTimeout);
    // The socket's open notice is not used: the relay's "Ready" marks the start.
    m_link.open(session->url, headers,
                StreamingLink::Events{
                    .opened = {},
                    .text = [this](const QString& message) { received(message); },
                    .closed = [this](std::exception_ptr) { fail(Failure::Kind::connection); },
                    .handshakeRejected = {},
                });
}

void Stream::received(const QString& message)
{
    if (m_phase == Phase::done)
        return;
    MeetingAzureRelayProtocol::Event event;
    try {
        event = m_relay.receive(message);
    } catch (const MeetingAzureRelayProtocol::Failure&) {
        fail(Failure::Kind::incompleteFinal);
        return;
    }
    switch (event.kind) {
    case MeetingAzureRelayProtocol::Event::Kind::ready:
        m_timeout.cancel();
        m_phase = Phase::ready;
        drain();
        return;
    case MeetingAzureRelayProtocol::Event::Kind::segment:
        return;
    case MeetingAzureRelayProtocol::Event::Kind::finished:
        if (event.completion == MeetingAzureRelayProtocol::Completion::natural)
            complete(Outcome::success);
        else
            fail(Failure::Kind::incompleteFinal);
        return;
    }
}

void Stream::appendOnQueue(QByteArray pcm)
{
    const bool accepting = m_phase == Phase::authorizing || m_phase == Phase::connecting || m_phase == Phase::ready;
    if (!accepting || m_finishRequested)
        return;
    if (pcm.size() % 2 != 0) {
        fail(Failure::Kind::invalidAudio);
        return;
    }
    if (m_buffered.size() + pcm.size() > bufferCapBytes) {
        fail(Failure::Kind::audioBacklog);
        return;
    }
    m_buffered.append(pcm);
    if (m_buffered.size() >= frameBytes)
        m_cadence.prepare(m_clock.uptime());
    drain();
}

void Stream::drain()
{
    while (m_phase == Phase::ready && !m_drainScheduled && m_link.socket()) {
        if (m_buffered.isEmpty()) {
            if (!m_finishRequested)
                return;
            QString message;
            try {
                message = m_relay.requestFinish();
            } catch (const MeetingAzureRelayProtocol::Failure&) {
                fail(Failure::Kind::incompleteFinal);
                return;
            }
            m_phase = Phase::finishing;
            m_link.socket()->sendText(message);
            arm(finalTimeLimit, Failure::Kind::finalTimeout);
            return;
        }
        if (m_buffered.size() < frameBytes && !m_finishRequested)
            return;
        const auto now = m_clock.uptime();
        if (m_cadence.deadline && *m_cadence.deadline > now) {
            m_drainScheduled = true;
            m_delayedDrain = m_session.schedule(*m_cadence.deadline - now, [this] {
                m_drainScheduled = false;
                drain();
            });
            return;
        }
        const qsizetype count = std::min(m_buffered.size(), frameBytes);
        try {
            m_relay.recordAudioSent(count);
        } catch (const MeetingAzureRelayProtocol::Failure&) {
            fail(Failure::Kind::invalidAudio);
            return;
        }
        const QByteArray frame = m_buffered.first(count);
        m_buffered.remove(0, count);
        m_cadence.didSend(count, now);
        m_link.socket()->sendData(frame);
    }
}

void Stream::finishOnQueue()
{
    if (m_phase != Phase::authorizing && m_phase != Phase::connecting && m_phase != Phase::ready)
        return;
    m_finishRequested = true;
    drain();
}

void Stream::arm(std::chrono::seconds limit, Failure::Kind kind)
{
    m_timeout.cancel();
    m_timeout = m_session.schedule(limit, [this, kind] { fail(kind); });
}

void Stream::fail(Failure::Kind kind)
{
    complete(Outcome::failure, std::make_exception_ptr(Failure(kind)));
}

void Stream::complete(Outcome outcome, std::exception_ptr error)
{
    if (m_phase == Phase::done)
        return;
    m_phase = Phase::done;
    m_timeout.cancel();
    m_timeout = {};
    m_delayedDrain.cancel();
    m_drainScheduled = false;
    if (m_authorization) {
        m_authorization->cancel();
        m_authorization.reset();
    }
    m_buffered.clear();
    const std::vector<Segment> segments = converted(m_relay.segments());
    m_link.release();
    if (outcome == Outcome::nothing) {
        m_link.cancel();
        return;
    }
    Result result;
    std::vector<Segment> partial;
    if (outcome == Outcome::success) {
        result.segments = segments;
    } else {
        result.error = error;
        partial = segments;
    }
    m_session.toMain([this, partial = std::move(partial), result = std::move(result)] {
        if (!partial.empty() && m_onInterrupted)
            m_onInterrupted(partial);
        if (m_onFinal)
            m_onFinal(result);
    });
}

std::vector<Segment> Stream::converted(const std::vector<MeetingAzureRelayProtocol::Segment>& segments)
{
    std::vector<Segment> out;
    out.reserve(segments.size());
    for (const auto& segment : segments) {
        out.push_back(Segment{
            .id = segment.id,
            .speakerID = segment.speakerID,
            .text = segment.text,
            .startMilliseconds = segment.startMilliseconds,
            .endMilliseconds = segment.endMilliseconds,
            .confidence = std::nullopt,
        });
    }
    return out;
}

}
