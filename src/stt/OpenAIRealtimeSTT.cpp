#include "stt/OpenAIRealtimeSTT.h"

#include "core/text/StrictJson.h"
#include "stt/TranscriptJoining.h"

#include "net/APIEndpoint.h"
#include "net/SecretRedaction.h"
#include "product/STTError.h"
#include "product/WebSocketHandshakeError.h"

#include "audio/PCMTiming.h"

#include "core/log/Log.h"
#include "core/queue/MainQueue.h"
#include "core/text/TextUtils.h"
#include "core/time/LiveClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>
#include <cmath>

using namespace std::chrono;

namespace {

std::atomic<qint64> silenceLimitMs{4000};

Clock::Duration durationOf(qsizetype bytes)
{
    return PCMTiming(OpenAIRealtimeSTT::rate).ofBytes(bytes);
}

std::optional<QString> stringAt(const QJsonObject& object, const QString& key)
{
    auto value = object.value(key);
    return value.isString() ? std::optional<QString>(value.toString()) : std::nullopt;
}

// The provider takes ISO-639-1 codes: both Chinese variants travel as "zh".
QStringList wireLanguages(const QStringList& languages)
{
    QStringList codes;
    for (const QString& code : languages) {
        QString wire = code.toLower().startsWith(QLatin1String("zh")) ? QStringLiteral("zh") : code;
        if (!codes.contains(wire))
            codes.append(wire);
    }
    return codes;
}

}

milliseconds OpenAIRealtimeSTT::finishingSilenceLimit()
{
    return milliseconds(silenceLimitMs.load());
}

void OpenAIRealtimeSTT::setFinishingSilenceLimit(milliseconds limit)
{
    silenceLimitMs.store(limit.count());
}

OpenAIRealtimeSTT::OpenAIRealtimeSTT(QString apiKey, QString baseURL, STTConfig config, QString model, Options options)
    : m_apiKey(std::move(apiKey))
    , m_baseURL(std::move(baseURL))
    , m_config(std::move(config))
    , m_model(std::move(model))
    , m_readyTimeout(options.readyTimeout)
    , m_shortFinalGrace(options.shortFinalGrace)
    , m_softCommits(options.softCommits)
    , m_speculativeFinish(options.speculativeFinish)
    , m_clock(options.clock ? *options.clock : LiveClock::shared())
    , m_queue(QStringLiteral("com.vek.vorlentic.openai-stt"), m_clock)
    , m_link(m_queue, std::move(options.socketFactory))
{
    m_createdAt = wallNow();
    m_createdAwake = m_clock.uptime();
    m_lastHeard = m_createdAt;
}

OpenAIRealtimeSTT::~OpenAIRealtimeSTT()
{
    m_queue.end([this] {
        m_finishTimer.cancel();
        m_readyDeadline.cancel();
        m_pingTimer.cancel();
        cancelGraceTimers();
        m_link.release();
    });
}

// MARK: plumbing

OpenAIRealtimeSTT::WallTime OpenAIRealtimeSTT::wallNow() const
{
    return WallTime(m_clock.wallTime().toMSecsSinceEpoch());
}

// MARK: commands

void OpenAIRealtimeSTT::connect()
{
    m_queue.post([this] { doConnect(); });
}

void OpenAIRealtimeSTT::sendAudio(const QByteArray& pcm)
{
    m_queue.post([this, pcm] { doSendAudio(pcm); });
}

void OpenAIRealtimeSTT::softCommit()
{
    m_queue.post([this] { doSoftCommit(); });
}

void OpenAIRealtimeSTT::finish()
{
    m_queue.post([this] { beginFinish(true); });
}

void OpenAIRealtimeSTT::finishCommitted(bool tailCovered)
{
    m_queue.post([this, tailCovered] { doFinishCommitted(tailCovered); });
}

void OpenAIRealtimeSTT::cancel()
{
    // Set at once so that an outcome already on its way to the main queue
    // is dropped too.
    m_link.cancel();
    m_queue.post([this] { doCancel(); });
}

void OpenAIRealtimeSTT::sendKeepalivePing()
{
    m_queue.post([this] { keepalivePing(); });
}

OpenAIRealtimeSTT::Phase OpenAIRealtimeSTT::phase() const
{
    return m_queue.sync<Phase>([this] { return m_phase; });
}

// MARK: connection

void OpenAIRealtimeSTT::doConnect()
{
    if (m_phase != Phase::idle)
        return;
    m_phase = Phase::connecting;
    QUrl url;
    try {
        url = APIEndpoint::url(m_baseURL, QStringLiteral("/v1/realtime"), true,
                               {{QStringLiteral("intent"), QStringLiteral("transcription")}});
    } catch (...) {
        resolve(STTResult::failure(std::current_exception()));
        return;
    }
    Headers headers{{QStringLiteral("Authorization"), QStringLiteral("Bearer ") + m_apiKey}};
    m_link.open(url, headers,
                {[this] { didOpen(); }, [this](const QString& text) { didReceive(text); },
                 [this](std::exception_ptr error) { didClose(error); },
                 [this](int status) { m_handshakeFailure = ownKeyHandshakeError(status); }});
    Log::info(QStringLiteral("OpenAI realtime: connecting (%1)").arg(m_model));
}

void OpenAIRealtimeSTT::didOpen()
{
    if (m_phase != Phase::connecting)
        return;
    m_lastHeard = wallNow();
    sendSessionUpdate(false);
    armPingTimer(pingInterval);
}

QJsonObject OpenAIRealtimeSTT::sessionUpdate(const STTConfig& config, const QString& model, bool minimal)
{
    QJsonObject transcription{{QStringLiteral("model"), model}};
    if (!minimal) {
        if (!config.prompt.isEmpty())
            transcription.insert(QStringLiteral("prompt"), config.prompt);
        if (!config.keywords.isEmpty())
            transcription.insert(QStringLiteral("keywords"), QJsonArray::fromStringList(config.keywords.mid(0, 100)));
        QStringList languages = wireLanguages(config.languages);
        if (!languages.isEmpty())
            transcription.insert(QStringLiteral("languages"), QJsonArray::fromStringList(languages));
        if (model == QLatin1String("gpt-live-transcribe"))
            transcription.insert(QStringLiteral("delay"), rawValue(config.delay));
    }
    QJsonObject input{
        {QStringLiteral("format"),
         QJsonObject{{QStringLiteral("type"), QStringLiteral("audio/pcm")}, {QStringLiteral("rate"), 24000}}},
        {QStringLiteral("transcription"), transcription},
        {QStringLiteral("noise_reduction"), QJsonObject{{QStringLiteral("type"), QStringLiteral("near_field")}}},
        {QStringLiteral("turn_detection"), QJsonValue::Null},
    };
    QJsonObject session{{QStringLiteral("type"), QStringLiteral("transcription")},
                        {QStringLiteral("audio"), QJsonObject{{QStringLiteral("input"), input}}}};
    return {{QStringLiteral("type"), QStringLiteral("session.update")}, {QStringLiteral("session"), session}};
}

void OpenAIRealtimeSTT::sendSessionUpdate(bool minimal)
{
    if (minimal) {
        // Never fall back silently: say which settings the provider will not get.
        auto full = sessionUpdate(m_config, m_model, false)[QStringLiteral("session")][QStringLiteral("audio")]
                                                           [QStringLiteral("input")][QStringLiteral("transcription")]
                                                               .toObject();
        full.remove(QStringLiteral("model"));
        Log::warn(
            QStringLiteral("OpenAI realtime: configuration refused; retrying the minimal configuration without: %1")
                .arg(full.isEmpty() ? QStringLiteral("(nothing)") : full.keys().join(QStringLiteral(", "))));
    }
    sendJson(sessionUpdate(m_config, m_model, minimal));
}

void OpenAIRealtimeSTT::sendJson(const QJsonObject& object)
{
    if (m_link.socket())
        m_link.socket()->sendText(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void OpenAIRealtimeSTT::didBecomeReady()
{
    if (m_phase != Phase::connecting)
        return;
    m_phase = Phase::ready;
    Log::info(QStringLiteral("OpenAI realtime: session ready"));
    if (m_commitWhenReady)
        startFinishing(m_commitTailWhenReady);
    else
        flushPending(true);
}

// MARK: events

void OpenAIRealtimeSTT::didReceive(const QString& text)
{
    if (m_phase == Phase::done)
        return;
    m_lastHeard = wallNow();
    const auto parsed = StrictJson::parseObject(text.toUtf8());
    if (!parsed)
        return;
    QJsonObject event = *parsed;
    auto type = stringAt(event, QStringLiteral("type"));
    if (!type)
        return;
    if (*type == QLatin1String("session.updated") || *type == QLatin1String("transcription_session.updated"))
        didBecomeReady();
    else if (*type == QLatin1String("input_audio_buffer.committed"))
        handleCommitted(event);
    else if (*type == QLatin1String("conversation.item.input_audio_transcription.delta"))
        handleDelta(event);
    else if (*type == QLatin1String("conversation.item.input_audio_transcription.completed"))
        handleCompleted(event);
    else if (*type == QLatin1String("conversation.item.input_audio_transcription.failed"))
        handleFailed(event);
    else if (*type == QLatin1String("error"))
        handleError(event, text);
}

void OpenAIRealtimeSTT::handleCommitted(const QJsonObject& event)
{
    if (!m_softCommits)
        return;
    auto itemId = stringAt(event, QStringLiteral("item_id"));
    if (!itemId)
        return;
    acknowledge(*itemId, stringAt(event, QStringLiteral("previous_item_id")));
    publishStable();
    if (m_phase == Phase::ready)
        publishPartial();
    resolveIfComplete();
}

void OpenAIRealtimeSTT::handleDelta(const QJsonObject& event)
{
    auto delta = stringAt(event, QStringLiteral("delta"));
    if (!delta || (m_phase != Phase::ready && m_phase != Phase::finishing))
        return;
    QString key = QStringLiteral("single");
    if (m_softCommits)
        key = stringAt(event, QStringLiteral("item_id")).value_or(m_anonymousKey);
    note(key);
    Item& item = m_items[key];
    if (item.final)
        return;
    item.partial += *delta;
    publishPartial();
}

void OpenAIRealtimeSTT::handleCompleted(const QJsonObject& event)
{
    ++m_completedEvents;
    auto transcript = stringAt(event, QStringLiteral("transcript"));
    if (m_softCommits) {
        auto itemId = stringAt(event, QStringLiteral("item_id"));
        QString key = itemId ? *itemId : anonymousCompletionKey().value_or(m_anonymousKey);
        note(key);
        acknowledge(key, std::nullopt);
        complete(key, transcript.value_or(m_items[key].partial));
        return;
    }
    const QString key = QStringLiteral("single");
    auto it = m_items.find(key);
    QString text = transcript.value_or(it != m_items.end() ? it->second.partial : QString());
    if (m_phase == Phase::finishing) {
        note(key);
        acknowledge(key, std::nullopt);
        complete(key, text);
    } else {
        note(key);
        m_items[key].partial = text;
    }
}

void OpenAIRealtimeSTT::handleFailed(const QJsonObject& event)
{
    QString message = stringAt(event[QStringLiteral("error")].toObject(), QStringLiteral("message"))
                          .value_or(QStringLiteral("transcription failed"));
    message = SecretRedaction::redact(message, m_apiKey);
    Log::error(QStringLiteral("OpenAI realtime: ") + message);
    resolve(STTResult::failure(std::make_exception_ptr(STTError::server(message))));
}

void OpenAIRealtimeSTT::handleError(const QJsonObject& event, const QString& rawText)
{
    QJsonObject error = event[QStringLiteral("error")].toObject();
    QString text = SecretRedaction::redact(stringAt(error, QStringLiteral("message")).value_or(rawText), m_apiKey);
    auto code = stringAt(error, QStringLiteral("code"));
    if (code == QLatin1String("input_audio_buffer_commit_empty")
        && (m_phase == Phase::finishing || (m_phase == Phase::ready && m_softCommits && m_unacknowledgedCommits > 0))) {
        m_unacknowledgedCommits = std::max(0, m_unacknowledgedCommits - 1);
        if (m_phase == Phase::finishing)
            resolveIfComplete();
        else
            Log::info(QStringLiteral("OpenAI realtime: a soft commit had no audio"));
        return;
    }
    Log::error(QStringLiteral("OpenAI realtime error: ") + text);
    if (m_phase == Phase::finishing) {
        if (auto fallback = streamedFallback()) {
            resolve(STTResult::success(*fallback));
            return;
        }
    }
    m_lastServerError = QStringLiteral("OpenAI: ") + text;
    static constexpr const char* accountWords[] = {"credit", "api key", "quota", "billing", "unauthorized"};
    QString lowered = text.toLower();
    bool accountError = std::any_of(std::begin(accountWords), std::end(accountWords),
                                    [&](const char* word) { return lowered.contains(QLatin1String(word)); });
    if (m_phase == Phase::connecting && !accountError && !m_retriedMinimal) {
        m_retriedMinimal = true;
        sendSessionUpdate(true);
        return;
    }
    resolve(STTResult::failure(std::make_exception_ptr(STTError::server(*m_lastServerError))));
}

// MARK: audio

void OpenAIRealtimeSTT::doSendAudio(const QByteArray& pcm)
{
    if (!m_firstAudioAt && !pcm.isEmpty())
        m_firstAudioAt = wallNow();
    switch (m_phase) {
    case Phase::idle:
    case Phase::connecting:
        m_pending += pcm;
        break;
    case Phase::ready:
        m_accum += pcm;
        m_audio += durationOf(pcm.size());
        if (m_accum.size() >= appendThresholdBytes)
            flushAccum();
        break;
    case Phase::finishing:
    case Phase::done:
        break;
    }
}

void OpenAIRealtimeSTT::doSoftCommit()
{
    if (!m_softCommits)
        return;
    if (m_phase == Phase::ready) {
        flushAccum();
        sendCommit();
    } else if (m_phase == Phase::idle || m_phase == Phase::connecting) {
        qsizetype n = m_pending.size();
        if ((m_pendingCommits.empty() && n == 0) || (!m_pendingCommits.empty() && m_pendingCommits.back() >= n))
            return;
        m_pendingCommits.push_back(n);
    }
}

void OpenAIRealtimeSTT::flushAccum()
{
    // Written by hand: this runs ten times a second, and base64 needs no escaping.
    static const QString head = QStringLiteral("{\"type\":\"input_audio_buffer.append\",\"audio\":\"");
    static const QString tail = QStringLiteral("\"}");
    if (!m_link.socket()) {
        m_accum.clear();
        return;
    }
    for (qsizetype offset = 0; offset < m_accum.size(); offset += maximumAppendBytes) {
        QByteArray encoded = m_accum.mid(offset, maximumAppendBytes).toBase64();
        QString message;
        message.reserve(head.size() + encoded.size() + tail.size());
        message.append(head).append(QLatin1String(encoded)).append(tail);
        m_link.socket()->sendText(message);
    }
    m_accum.clear();
}

void OpenAIRealtimeSTT::flushPending(bool keepTail)
{
    qsizetype cut = 0;
    for (qsizetype mark : m_pendingCommits) {
        if (mark <= cut || m_pending.size() < mark)
            continue;
        m_accum += m_pending.mid(cut, mark - cut);
        m_audio += durationOf(mark - cut);
        flushAccum();
        sendCommit();
        cut = mark;
    }
    m_pendingCommits.clear();
    if (keepTail) {
        if (cut < m_pending.size()) {
            m_accum += m_pending.mid(cut);
            m_audio += durationOf(m_pending.size() - cut);
        }
        m_pending.clear();
        flushAccum();
    } else {
        m_pending.clear();
        m_accum.clear();
    }
}

void OpenAIRealtimeSTT::sendCommit()
{
    sendJson({{QStringLiteral("type"), QStringLiteral("input_audio_buffer.commit")}});
    ++m_commitsSent;
    ++m_unacknowledgedCommits;
}

Clock::Duration OpenAIRealtimeSTT::pendingAudio() const
{
    return durationOf(m_pending.size());
}

// MARK: finishing

void OpenAIRealtimeSTT::beginFinish(bool commitTail)
{
    if ((m_phase == Phase::connecting || m_phase == Phase::ready) && m_commitsSent == 0 && m_pendingCommits.empty()
        && m_audio + pendingAudio() < milliseconds(150)) {
        resolve(STTResult::success({}));
        return;
    }
    if (m_phase == Phase::ready) {
        startFinishing(commitTail);
    } else if (m_phase == Phase::connecting && !m_commitWhenReady) {
        m_commitWhenReady = true;
        m_commitTailWhenReady = commitTail;
        m_readyDeadline = m_queue.schedule(m_readyTimeout, [this] {
            if (m_phase != Phase::connecting || !m_commitWhenReady)
                return;
            Log::warn(QStringLiteral("Transcription socket never became ready"));
            resolve(STTResult::failure(std::make_exception_ptr(
                STTError::connection(QStringLiteral("could not reach the transcription service")))));
        });
    }
}

milliseconds OpenAIRealtimeSTT::finishDeadline(Clock::Duration audio, Clock::Duration backlog)
{
    const Clock::Duration forAudio = std::clamp<Clock::Duration>(audio * 3 / 4, seconds(30), seconds(120));
    const Clock::Duration forBacklog = std::clamp<Clock::Duration>(backlog, Clock::Duration::zero(), seconds(120));
    return round<milliseconds>(forAudio + forBacklog);
}

void OpenAIRealtimeSTT::startFinishing(bool commitTail)
{
    if (m_phase != Phase::ready)
        return;
    m_commitWhenReady = false;
    m_readyDeadline.cancel();
    if (commitTail) {
        flushPending(true);
        m_phase = Phase::finishing;
        sendCommit();
    } else {
        flushPending(false);
        m_accum.clear();
        m_phase = Phase::finishing;
        Log::info(QStringLiteral("OpenAI realtime: finishing without a tail commit (commits=%1)").arg(m_commitsSent));
    }
    m_finishingSince = wallNow();
    armPingTimer(finishingPingInterval);
    Clock::Duration backlog{};
    if (m_firstAudioAt)
        backlog = std::max<Clock::Duration>(Clock::Duration::zero(), m_audio - (wallNow() - *m_firstAudioAt));
    m_finishTimer = m_queue.schedule(finishDeadline(m_audio, backlog), [this] {
        if (m_phase != Phase::finishing)
            return;
        Log::warn(QStringLiteral("OpenAI realtime: final transcript timed out; refusing an incomplete transcript"));
        resolve(STTResult::failure(std::make_exception_ptr(STTError::timeout())));
    });
    resolveIfComplete();
}

void OpenAIRealtimeSTT::doFinishCommitted(bool tailCovered)
{
    if (tailCovered) {
        beginFinish(false);
        return;
    }
    bool hadCommits = m_softCommits && (m_commitsSent > 0 || !m_pendingCommits.empty());
    for (const QString& key : m_seen) {
        if (m_acknowledged.contains(key))
            continue;
        auto it = m_items.find(key);
        if (it != m_items.end() && !it->second.partial.trimmed().isEmpty()) {
            if (hadCommits)
                Log::info(QStringLiteral("OpenAI realtime: the uncommitted tail has streamed text; committing it"));
            beginFinish(true);
            return;
        }
    }
    beginFinish(!hadCommits);
}

void OpenAIRealtimeSTT::resolve(const STTResult& result)
{
    if (m_resolved)
        return;
    m_resolved = true;
    m_finishTimer.cancel();
    m_readyDeadline.cancel();
    cancelGraceTimers();
    m_pingTimer.cancel();
    ++m_pingGeneration;
    m_phase = Phase::done;
    m_link.close();
    m_link.deliver(onFinal, result);
}

void OpenAIRealtimeSTT::didClose(std::exception_ptr error)
{
    m_pingTimer.cancel();
    ++m_pingGeneration;
    if (m_phase == Phase::done)
        return;
    Phase was = m_phase;
    m_phase = Phase::done;
    if (error) {
        Log::warn(QStringLiteral("OpenAI realtime: closed with error: ")
                  + StreamingLink::closeDescription(error, m_apiKey));
    } else {
        Log::info(QStringLiteral("OpenAI realtime: closed"));
    }
    std::exception_ptr failure = m_handshakeFailure;
    if (!failure && m_lastServerError)
        failure = std::make_exception_ptr(STTError::server(*m_lastServerError));
    if (!failure)
        failure = error;
    if (!failure)
        failure = std::make_exception_ptr(STTError::connection(QStringLiteral("closed")));
    if (was == Phase::finishing) {
        // The phase is already done, so resolve() must not be skipped by it.
        if (auto fallback = streamedFallback())
            resolve(STTResult::success(*fallback));
        else
            resolve(STTResult::failure(failure));
        return;
    }
    if (!m_resolved) {
        m_resolved = true;
        m_finishTimer.cancel();
        m_readyDeadline.cancel();
        cancelGraceTimers();
        m_link.deliver(onFinal, STTResult::failure(failure));
    }
}

void OpenAIRealtimeSTT::doCancel()
{
    m_finishTimer.cancel();
    m_readyDeadline.cancel();
    cancelGraceTimers();
    m_pingTimer.cancel();
    ++m_pingGeneration;
    if (m_phase == Phase::ready)
        sendJson({{QStringLiteral("type"), QStringLiteral("input_audio_buffer.clear")}});
    m_phase = Phase::done;
    m_resolved = true;
    m_link.close();
}

// MARK: keep-alive and health

void OpenAIRealtimeSTT::armPingTimer(milliseconds interval)
{
    m_pingTimer.cancel();
    quint64 generation = ++m_pingGeneration;
    m_pingTimer = m_queue.schedule(interval, [this, interval, generation] {
        if (generation != m_pingGeneration || m_phase == Phase::done)
            return;
        armPingTimer(interval);
        keepalivePing();
    });
}

void OpenAIRealtimeSTT::keepalivePing()
{
    if (m_phase == Phase::done || !m_link.socket())
        return;
    WallTime now = wallNow();
    if (!m_unansweredPingSince)
        m_unansweredPingSince = now;
    m_link.socket()->ping([this, alive = m_queue.watch(), now] {
        if (alive.alive())
            m_queue.post([this, now] { didPong(now); });
    });
}

void OpenAIRealtimeSTT::didPong(WallTime sentAt)
{
    WallTime now = wallNow();
    m_lastHeard = now;
    if (!m_pongsAnswered) {
        m_pongsAnswered = true;
        Log::info(QStringLiteral("OpenAI realtime: first pong after %1 ms").arg((now - sentAt).count()));
    }
    if (m_unansweredPingSince && sentAt >= *m_unansweredPingSince)
        m_unansweredPingSince.reset();
}

std::optional<OpenAIRealtimeSTT::WallTime> OpenAIRealtimeSTT::countedUnansweredPing() const
{
    return m_pongsAnswered ? m_unansweredPingSince : std::nullopt;
}

namespace {

bool isOverdue(OpenAIRealtimeSTT::WallTime lastHeard, std::optional<OpenAIRealtimeSTT::WallTime> since,
               OpenAIRealtimeSTT::WallTime now)
{
    return since && lastHeard < *since && now - *since > OpenAIRealtimeSTT::pongTimeout;
}

}

bool OpenAIRealtimeSTT::isFresh(WallTime createdAt, Clock::Duration createdAwake, WallTime lastHeard,
                                std::optional<WallTime> unansweredPingSince, WallTime nowWall, Clock::Duration nowAwake)
{
    auto age = nowWall - createdAt;
    auto asleep = age - duration_cast<milliseconds>(nowAwake - createdAwake);
    return age < freshnessAgeLimit && asleep <= sleepTolerance && !isOverdue(lastHeard, unansweredPingSince, nowWall);
}

bool OpenAIRealtimeSTT::isUnresponsive(WallTime finishingSince, WallTime lastHeard,
                                       std::optional<WallTime> unansweredPingSince, WallTime now)
{
    WallTime reference = std::max(finishingSince, lastHeard);
    if (now - reference > finishingSilenceLimit())
        return true;
    return isOverdue(lastHeard, unansweredPingSince, now);
}

bool OpenAIRealtimeSTT::isUsable() const
{
    return m_queue.sync<bool>([this] {
        if (m_phase != Phase::connecting && m_phase != Phase::ready)
            return false;
        return isFresh(m_createdAt, m_createdAwake, m_lastHeard, countedUnansweredPing(), wallNow(), m_clock.uptime());
    });
}

bool OpenAIRealtimeSTT::isReady() const
{
    return m_queue.sync<bool>([this] { return m_phase == Phase::ready; });
}

bool OpenAIRealtimeSTT::renewalDue() const
{
    return m_queue.sync<bool>([this] { return wallNow() - m_createdAt >= renewalAge; });
}

std::optional<QString> OpenAIRealtimeSTT::reuseFailureReason() const
{
    return m_queue.sync<std::optional<QString>>([this]() -> std::optional<QString> {
        if (m_phase != Phase::connecting && m_phase != Phase::ready)
            return QStringLiteral("closed");
        WallTime now = wallNow();
        auto age = now - m_createdAt;
        if (age >= freshnessAgeLimit)
            return QStringLiteral("age");
        if (age - duration_cast<milliseconds>(m_clock.uptime() - m_createdAwake) > sleepTolerance)
            return QStringLiteral("sleep");
        if (isOverdue(m_lastHeard, countedUnansweredPing(), now))
            return QStringLiteral("ping");
        return std::nullopt;
    });
}

bool OpenAIRealtimeSTT::seemsUnresponsiveAfterCommit() const
{
    return m_queue.sync<bool>([this] {
        if (m_phase != Phase::finishing || !m_finishingSince)
            return false;
        return isUnresponsive(*m_finishingSince, m_lastHeard, countedUnansweredPing(), wallNow());
    });
}

void OpenAIRealtimeSTT::probeIdleConnection(std::function<void()> pong)
{
    m_queue.post([this, pong = std::move(pong)] {
        if (m_phase != Phase::ready || !m_link.socket())
            return;
        WallTime sentAt = wallNow();
        m_link.socket()->ping([this, alive = m_queue.watch(), sentAt, pong] {
            if (alive.alive()) {
                m_queue.post([this, sentAt] { didPong(sentAt); });
            }
            MainQueue::async(pong);
        });
    });
}

std::exception_ptr OpenAIRealtimeSTT::ownKeyHandshakeError(int status)
{
    if (status == 401)
        return std::make_exception_ptr(
            STTError::server(QStringLiteral("Your OpenAI API key was rejected. Check the key in Settings.")));
    if (status == 403)
        return std::make_exception_ptr(STTError::server(QStringLiteral(
            "Your OpenAI API key does not have permission for transcription. Check the key and account in Settings.")));
    return std::make_exception_ptr(WebSocketHandshakeError::rejected(status));
}

// MARK: items and text

void OpenAIRealtimeSTT::note(const QString& key)
{
    if (m_items.find(key) == m_items.end())
        m_items.emplace(key, Item{});
    if (!m_seen.contains(key))
        m_seen.append(key);
}

void OpenAIRealtimeSTT::acknowledge(const QString& key, const std::optional<QString>& after)
{
    note(key);
    if (m_acknowledged.contains(key))
        return;
    m_acknowledged.insert(key);
    m_unacknowledgedCommits = std::max(0, m_unacknowledgedCommits - 1);
    qsizetype at = after ? m_order.indexOf(*after) : -1;
    if (at >= 0)
        m_order.insert(at + 1, key);
    else
        m_order.append(key);
    if (key == m_anonymousKey) {
        ++m_anonymousCount;
        m_anonymousKey = QStringLiteral("anonymous-%1").arg(m_anonymousCount);
    }
}

void OpenAIRealtimeSTT::publishPartial()
{
    QStringList pieces;
    for (const QString& key : m_order) {
        auto it = m_items.find(key);
        pieces.append(it == m_items.end() ? QString() : it->second.final.value_or(it->second.partial));
    }
    for (const QString& key : m_seen) {
        if (m_acknowledged.contains(key))
            continue;
        auto it = m_items.find(key);
        pieces.append(it == m_items.end() ? QString() : it->second.partial);
    }
    m_link.deliver(onPartial, TranscriptJoining::joinPieces(pieces));
}

void OpenAIRealtimeSTT::publishStable()
{
    QStringList finals;
    for (const QString& key : m_order) {
        auto it = m_items.find(key);
        if (it == m_items.end() || !it->second.final)
            break;
        finals.append(*it->second.final);
    }
    QString stable = TranscriptJoining::stablePrefix(finals);
    if (!stable.isEmpty() && stable != m_lastStable) {
        m_lastStable = stable;
        m_link.deliver(onStableText, stable);
    }
}

void OpenAIRealtimeSTT::complete(const QString& key, const QString& transcript)
{
    auto it = m_items.find(key);
    if (it == m_items.end() || it->second.final)
        return;
    Item& item = it->second;
    qsizetype trimmedCount = TextUtils::graphemeCount(transcript.trimmed());
    bool shortFinal = isSuspiciouslyShortFinal(transcript, item.partial);
    bool elided = hasEllipsisOmission(transcript, item.partial);
    if (shortFinal || elided) {
        if (item.hasGrace)
            return;
        Log::warn(QStringLiteral("OpenAI realtime: %1 (final=%2 partial=%3 chars); waiting up to %4 s")
                      .arg(elided ? QStringLiteral("final replaced streamed words with ellipses")
                                  : QStringLiteral("final shorter than streamed partial"))
                      .arg(TextUtils::graphemeCount(transcript))
                      .arg(TextUtils::graphemeCount(item.partial))
                      .arg(QString::number(double(m_shortFinalGrace.count()) / 1000.0, 'f', 1)));
        item.hasGrace = true;
        item.graceCharacters = trimmedCount;
        item.ellipsisGrace = elided && !shortFinal;
        item.grace = m_queue.schedule(m_shortFinalGrace, [this, key] { graceExpired(key); });
        return;
    }
    if (item.hasGrace) {
        if (!item.ellipsisGrace && trimmedCount < item.graceCharacters)
            return;
        Log::info(QStringLiteral("OpenAI realtime: a later final arrived (chars=%1, events=%2)")
                      .arg(TextUtils::graphemeCount(transcript))
                      .arg(m_completedEvents));
        item.grace.cancel();
        item.hasGrace = false;
    }
    item.final = transcript;
    if (m_softCommits) {
        publishStable();
        if (m_phase == Phase::ready)
            publishPartial();
    }
    resolveIfComplete();
}

void OpenAIRealtimeSTT::graceExpired(const QString& key)
{
    if (m_phase != Phase::ready && m_phase != Phase::finishing)
        return;
    auto it = m_items.find(key);
    if (it == m_items.end() || it->second.final)
        return;
    Item& item = it->second;
    Log::warn(QStringLiteral("OpenAI realtime: using streamed partial (partial=%1 chars, events=%2)")
                  .arg(TextUtils::graphemeCount(item.partial))
                  .arg(m_completedEvents));
    item.final = item.partial;
    item.hasGrace = false;
    if (m_softCommits) {
        publishStable();
        if (m_phase == Phase::ready)
            publishPartial();
    }
    resolveIfComplete();
}

void OpenAIRealtimeSTT::cancelGraceTimers()
{
    for (auto& [key, item] : m_items) {
        item.grace.cancel();
        item.hasGrace = false;
    }
}

void OpenAIRealtimeSTT::resolveIfComplete()
{
    if (m_phase != Phase::finishing || m_unacknowledgedCommits != 0)
        return;
    QStringList finals;
    for (const QString& key : m_order) {
        auto it = m_items.find(key);
        if (it == m_items.end() || !it->second.final)
            return;
        finals.append(*it->second.final);
    }
    if (m_order.size() > 1 || m_commitsSent >= 2) {
        qsizetype streamedOnly = std::count_if(m_seen.begin(), m_seen.end(),
                                               [this](const QString& key) { return !m_acknowledged.contains(key); });
        Log::info(
            QStringLiteral(
                "OpenAI realtime: %1 committed items transcribed (commits=%2, completed events=%3, streamedOnly=%4)")
                .arg(m_order.size())
                .arg(m_commitsSent)
                .arg(m_completedEvents)
                .arg(streamedOnly));
    }
    resolve(STTResult::success(TranscriptJoining::joinPieces(finals)));
}

std::optional<QString> OpenAIRealtimeSTT::streamedFallback() const
{
    if (m_unacknowledgedCommits != 0)
        return std::nullopt;
    bool anyGrace = false;
    QStringList pieces;
    for (const QString& key : m_order) {
        auto it = m_items.find(key);
        if (it == m_items.end() || (!it->second.final && !it->second.hasGrace))
            return std::nullopt;
        anyGrace = anyGrace || it->second.hasGrace;
        pieces.append(it->second.final.value_or(it->second.partial));
    }
    if (!anyGrace)
        return std::nullopt;
    return TranscriptJoining::joinPieces(pieces);
}

std::optional<QString> OpenAIRealtimeSTT::anonymousCompletionKey() const
{
    for (const QString& key : m_order) {
        auto it = m_items.find(key);
        if (it == m_items.end() || !it->second.final)
            return key;
    }
    return std::nullopt;
}
