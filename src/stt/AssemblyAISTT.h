#pragma once
// One session of the AssemblyAI streaming protocol (version 3): 16 kHz PCM
// goes out as binary frames paced in real time from a local buffer, the
// service answers with turns, and the joined turns become the transcript.
// An open turn at the end makes the result a failure rather than a shorter
// text. State lives on the session's serial queue; callbacks reach the owner
// on the main queue.
#include "net/STTSocket.h"
#include "stt/ReadinessReporting.h"
#include "stt/STTConfig.h"
#include "stt/STTSession.h"
#include "stt/StreamingLink.h"

#include "core/time/Clock.h"
#include "stt/SessionQueue.h"

#include <QJsonObject>
#include <QMap>
#include <QUrl>
#include <atomic>
#include <map>

class AssemblyAISTT final : public STTSession, public ReadinessReporting {
public:
    enum class Phase { idle, connecting, ready, finishing, done };

    using Headers = StreamingLink::Headers;
    using SocketFactory = StreamingLink::SocketFactory;

    struct Options {
        // The service's streaming address without path; tests point it at a loopback peer.
        QUrl streamingBase = defaultStreamingBase();
        Clock* clock = nullptr; // LiveClock::shared() when absent
        SocketFactory socketFactory; // a WebSocketClient when absent
    };

    static constexpr double rate = 16000;
    static constexpr qsizetype frameBytes = 3200;
    static constexpr qsizetype minimumFrameBytes = 1600;
    static QUrl defaultStreamingBase();
    static QString speechModel() { return QStringLiteral("universal-3-5-pro"); }

    AssemblyAISTT(QString apiKey, STTConfig config);
    AssemblyAISTT(QString apiKey, STTConfig config, Options options);
    ~AssemblyAISTT() override;

    double sampleRate() const override { return rate; }
    bool isUsable() const override;
    QString engineName() const override { return speechModel(); }
    void connect() override;
    void sendAudio(const QByteArray& pcm) override;
    void finish() override;
    void cancel() override;
    bool isReady() const override;

    static QUrl streamingURL(const QUrl& base);
    static QJsonObject updateConfiguration(const STTConfig& config);
    static QByteArray paddedAudioFrame(const QByteArray& frame);

private:
    void doConnect();
    void didReceive(const QString& text);
    void didClose(std::exception_ptr error);
    void doSendAudio(const QByteArray& pcm);
    void doFinish();
    void flushPending();
    void drainAudio();
    void finishSending();
    void sendJson(const QJsonObject& object);
    QString joinedText() const;
    void resolve(const STTResult& result);
    void doCancel();

    const QString m_apiKey;
    const STTConfig m_config;
    const QUrl m_streamingBase;
    Clock& m_clock;

    SessionQueue m_queue;
    StreamingLink m_link;
    // Everything below lives on m_queue.
    Phase m_phase = Phase::idle;
    QByteArray m_pending;
    QByteArray m_accum;
    Clock::Duration m_audio{};
    std::map<qint64, QString> m_finalTurns;
    std::optional<std::pair<qint64, QString>> m_currentTurn;
    bool m_resolved = false;
    std::optional<Clock::Duration> m_finishRequestedAt;
    TimerHandle m_finishTimer;
    TimerHandle m_retryTimer;
    TimerHandle m_paceTimer;
    bool m_finishRequested = false;
    bool m_audioSendScheduled = false;
};
