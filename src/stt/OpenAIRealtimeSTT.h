#pragma once
// One session of the OpenAI realtime transcription protocol: 24 kHz PCM
// goes out as base64 appends over a web socket, the client decides where
// items end (commits), and the server streams each item's text and then its
// final transcript. The same session serves the user's own key, the maker's
// account and the hosted service; only the socket differs.
//
// All state lives on the session's serial queue; commands hop onto it, the
// health getters read it synchronously (never call them from that queue),
// and every callback reaches the owner on the main queue. Delayed work holds
// the session through its LifetimeGuard and checks the phase or item it was
// made for before it acts.
#include "net/STTSocket.h"
#include "stt/IdleSessionHealthReporting.h"
#include "stt/ReadinessReporting.h"
#include "stt/ResponsivenessReporting.h"
#include "stt/STTConfig.h"
#include "stt/SoftCommittingSTTSession.h"
#include "stt/StableTextProviding.h"
#include "stt/StreamingLink.h"

#include "core/time/Clock.h"
#include "stt/SessionQueue.h"

#include <QJsonObject>
#include <QMap>
#include <QSet>
#include <QUrl>
#include <atomic>
#include <chrono>
#include <map>
#include <optional>

class OpenAIRealtimeSTT final : public SoftCommittingSTTSession,
                                public StableTextProviding,
                                public ReadinessReporting,
                                public ResponsivenessReporting,
                                public IdleSessionHealthReporting {
public:
    enum class Phase { idle, connecting, ready, finishing, done };

    using Headers = StreamingLink::Headers;
    using SocketFactory = StreamingLink::SocketFactory;
    // Wall time in milliseconds since the epoch.
    using WallTime = std::chrono::milliseconds;

    struct Options {
        std::chrono::milliseconds readyTimeout{5000};
        std::chrono::milliseconds shortFinalGrace{1000};
        bool softCommits = false;
        bool speculativeFinish = false;
        Clock* clock = nullptr; // LiveClock::shared() when absent
        SocketFactory socketFactory; // a WebSocketClient when absent
    };

    static constexpr double rate = 24000;
    static constexpr qsizetype maximumAppendBytes = 48000;
    static constexpr qsizetype appendThresholdBytes = 4800;
    static constexpr std::chrono::milliseconds pingInterval{10000};
    static constexpr std::chrono::milliseconds pongTimeout{10000};
    static constexpr std::chrono::milliseconds finishingPingInterval{1500};
    static constexpr std::chrono::seconds freshnessAgeLimit{1200};
    static constexpr std::chrono::seconds renewalAge{1140};
    static constexpr std::chrono::seconds sleepTolerance{5};
    // Settable class-wide (a built-in suite lowers it).
    static std::chrono::milliseconds finishingSilenceLimit();
    static void setFinishingSilenceLimit(std::chrono::milliseconds limit);

    OpenAIRealtimeSTT(QString apiKey, QString baseURL, STTConfig config, QString model, Options options);
    ~OpenAIRealtimeSTT() override;

    // STTSession
    double sampleRate() const override { return rate; }
    bool isUsable() const override;
    QString engineName() const override { return m_model; }
    void connect() override;
    void sendAudio(const QByteArray& pcm) override;
    void finish() override;
    void cancel() override;
    // SoftCommittingSTTSession
    bool supportsSoftCommit() const override { return m_softCommits; }
    bool supportsSpeculativeFinish() const override { return m_speculativeFinish; }
    void softCommit() override;
    void finishCommitted(bool tailCovered) override;
    // Health
    bool isReady() const override;
    bool seemsUnresponsiveAfterCommit() const override;
    bool renewalDue() const override;
    std::optional<QString> reuseFailureReason() const override;
    void probeIdleConnection(std::function<void()> pong) override;
    void sendKeepalivePing();
    Phase phase() const;

    // Pure rules, public so they can be checked alone.
    static bool isFresh(WallTime createdAt, Clock::Duration createdAwake, WallTime lastHeard,
                        std::optional<WallTime> unansweredPingSince, WallTime nowWall, Clock::Duration nowAwake);
    static bool isUnresponsive(WallTime finishingSince, WallTime lastHeard, std::optional<WallTime> unansweredPingSince,
                               WallTime now);
    static std::exception_ptr ownKeyHandshakeError(int status);
    static bool isSuspiciouslyShortFinal(const QString& final, const QString& partial);
    static bool hasEllipsisOmission(const QString& final, const QString& partial);
    static QStringList omissionTokens(const QString& text);
    // The "session.update" message; `minimal` keeps only the model inside
    // the transcription object.
    static QJsonObject sessionUpdate(const STTConfig& config, const QString& model, bool minimal);
    // The finish deadline for `audio` fed `backlog` faster than real time.
    static std::chrono::milliseconds finishDeadline(Clock::Duration audio, Clock::Duration backlog);

private:
    struct Item {
        QString partial;
        std::optional<QString> final;
        TimerHandle grace;
        bool hasGrace = false;
        qsizetype graceCharacters = 0;
        bool ellipsisGrace = false;
    };

    WallTime wallNow() const;

    void doConnect();
    void didOpen();
    void didReceive(const QString& text);
    void didClose(std::exception_ptr error);
    void didBecomeReady();
    void handleCommitted(const QJsonObject& event);
    void handleDelta(const QJsonObject& event);
    void handleCompleted(const QJsonObject& event);
    void handleFailed(const QJsonObject& event);
    void handleError(const QJsonObject& event, const QString& rawText);
    void sendJson(const QJsonObject& object);
    void sendSessionUpdate(bool minimal);
    void doSendAudio(const QByteArray& pcm);
    void doSoftCommit();
    void flushAccum();
    void flushPending(bool keepTail);
    void sendCommit();
    void beginFinish(bool commitTail);
    void startFinishing(bool commitTail);
    void doFinishCommitted(bool tailCovered);
    void resolve(const STTResult& result);
    void doCancel();

    // Keep-alive and health.
    void armPingTimer(std::chrono::milliseconds interval);
    void keepalivePing();
    void didPong(WallTime sentAt);
    std::optional<WallTime> countedUnansweredPing() const;

    // Items and text.
    void note(const QString& key);
    void acknowledge(const QString& key, const std::optional<QString>& after);
    void publishPartial();
    void publishStable();
    void complete(const QString& key, const QString& transcript);
    void graceExpired(const QString& key);
    void cancelGraceTimers();
    void resolveIfComplete();
    std::optional<QString> streamedFallback() const;
    std::optional<QString> anonymousCompletionKey() const;
    Clock::Duration pendingAudio() const;

    const QString m_apiKey;
    const QString m_baseURL;
    const STTConfig m_config;
    const QString m_model;
    const std::chrono::milliseconds m_readyTimeout;
    const std::chrono::milliseconds m_shortFinalGrace;
    const bool m_softCommits;
    const bool m_speculativeFinish;
    Clock& m_clock;

    SessionQueue m_queue;
    StreamingLink m_link;
    // Everything below lives on m_queue.
    Phase m_phase = Phase::idle;
    QByteArray m_pending;
    std::vector<qsizetype> m_pendingCommits;
    QByteArray m_accum;
    Clock::Duration m_audio{};
    std::optional<WallTime> m_firstAudioAt;
    bool m_retriedMinimal = false;
    TimerHandle m_finishTimer;
    TimerHandle m_pingTimer;
    quint64 m_pingGeneration = 0;
    WallTime m_createdAt;
    Clock::Duration m_createdAwake;
    WallTime m_lastHeard;
    std::optional<WallTime> m_unansweredPingSince;
    bool m_pongsAnswered = false;
    std::optional<WallTime> m_finishingSince;
    bool m_resolved = false;
    std::optional<QString> m_lastServerError;
    bool m_commitWhenReady = false;
    bool m_commitTailWhenReady = true;
    TimerHandle m_readyDeadline;
    int m_completedEvents = 0;
    std::map<QString, Item> m_items;
    QStringList m_order;
    QSet<QString> m_acknowledged;
    QStringList m_seen;
    int m_commitsSent = 0;
    int m_unacknowledgedCommits = 0;
    QString m_anonymousKey = QStringLiteral("anonymous-0");
    int m_anonymousCount = 0;
    QString m_lastStable;
    std::exception_ptr m_handshakeFailure;

    // Destroyed first thing in the destructor, on the queue, so that no
    // queued or delayed work touches a session that is going away.
};
