#pragma once
// Streams one meeting track's audio to the speaker-transcription relay and
// hands back the track's speaker-labelled segments once. It asks its owner's
// `authorize` for a relay session, opens the web socket, waits for the
// relay's "Ready", sends the buffered 16 kHz PCM16 audio in 3,200-byte frames
// at the pace of real time, sends the finish message when told to finish and
// waits for "Finished". Time limits guard authorisation, the handshake and
// the final answer; a buffer cap guards against a relay that falls behind.
//
// Every public call only enqueues work on the stream's own serial queue, in
// call order; results reach the owner on the main queue. Nothing is called
// after cancel() or once the stream is destroyed.
#include "meeting/input/MeetingTrackStream.h"
#include "meeting/relay/MeetingAzureRelayProtocol.h"
#include "meeting/relay/MeetingSendCadence.h"
#include "meeting/relay/MeetingSpeakerSegment.h"
#include "meeting/relay/MeetingSpeakerStreamFailure.h"

#include "stt/SessionQueue.h"
#include "stt/StreamingLink.h"

#include "product/MeetingSpeakerStreaming.h"

#include "core/async/CancellationSource.h"

#include <QByteArray>
#include <QCoro/QCoroTask>

#include <chrono>
#include <exception>
#include <functional>
#include <optional>
#include <vector>

namespace MeetingSpeakerStreaming {

class Stream final : public MeetingTrackStream {
public:
    enum class Phase { idle, authorizing, connecting, ready, finishing, done };

    using Headers = StreamingLink::Headers;
    // Resolves to a relay session or throws; it runs as a task started on the
    // stream's queue and must resume there (the project's awaitables do).
    using Authorize = std::function<QCoro::Task<RelaySession>(CancellationToken)>;
    using SocketFactory = StreamingLink::SocketFactory;

    // The track's segments in arrival order, or the error (a Failure).
    struct Result {
        std::vector<Segment> segments;
        std::exception_ptr error;
        bool succeeded() const { return !error; }
    };

    static constexpr std::chrono::seconds authorizationTimeLimit{4};
    static constexpr std::chrono::seconds handshakeTimeLimit{8};
    static constexpr std::chrono::seconds finalTimeLimit{20};
    static constexpr qsizetype frameBytes = 3'200;
    static constexpr qsizetype bufferCapBytes = 384'000;

    // `socketFactory` empty: a web-socket client that refuses redirects, its
    // upgrade time-out on `clock`. `clock` null: the live clock.
    Stream(QString track, Authorize authorize, std::function<void(Result)> onFinal,
           std::function<void(std::vector<Segment>)> onInterrupted, SocketFactory socketFactory = {},
           Clock* clock = nullptr);
    // Cancels the authorisation and closes the socket; no callback follows.
    ~Stream() override;
    Stream(const Stream&) = delete;
    Stream& operator=(const Stream&) = delete;

    void start();
    // PCM16 mono 16 kHz audio; an empty buffer is ignored at once.
    void append(const QByteArray& pcm) override;
    void finish() override;
    void cancel() override;
    void interrupt() override;

    // Read on the stream's queue; never call from a callback of the stream's
    // socket or timers.
    Phase phase() const;
    QString track() const { return m_track; }

    // The relay's web-socket client: redirects refused, so the ticket in the
    // headers never reaches another host.
    static SocketFactory relaySocketFactory(Clock& clock);

private:
    enum class Outcome { success, failure, nothing };

    void startOnQueue();
    void authorized(std::optional<RelaySession> session);
    void received(const QString& message);
    void appendOnQueue(QByteArray pcm);
    void drain();
    void finishOnQueue();
    void arm(std::chrono::seconds limit, Failure::Kind kind);
    void fail(Failure::Kind kind);
    void complete(Outcome outcome, std::exception_ptr error = {});
    static std::vector<Segment> converted(const std::vector<MeetingAzureRelayProtocol::Segment>& segments);

    const QString m_track;
    Clock& m_clock;
    SessionQueue m_session;
    Authorize m_authorize;
    std::function<void(Result)> m_onFinal;
    std::function<void(std::vector<Segment>)> m_onInterrupted;
    StreamingLink m_link;

    // Everything below belongs to the queue.
    std::optional<CancellationSource> m_authorization;
    Phase m_phase = Phase::idle;
    QByteArray m_buffered;
    bool m_drainScheduled = false;
    SendCadence m_cadence;
    bool m_finishRequested = false;
    TimerHandle m_timeout;
    TimerHandle m_delayedDrain;
    MeetingAzureRelayProtocol m_relay;
};

}
