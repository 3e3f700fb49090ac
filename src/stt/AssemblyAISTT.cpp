#include "stt/AssemblyAISTT.h"

#include "core/text/StrictJson.h"

#include "net/SecretRedaction.h"
#include "product/STTError.h"

#include "audio/PCMTiming.h"

#include "core/log/Log.h"
#include "core/time/LiveClock.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QUrlQuery>
#include <algorithm>
#include <cmath>

using namespace std::chrono;

namespace {

Clock::Duration durationOf(qsizetype bytes)
{
    return PCMTiming(AssemblyAISTT::rate).ofBytes(bytes);
}

// Shorter audio is not worth a transcript: the session ends with no text.
constexpr milliseconds shortestAudio{150};

}

QUrl AssemblyAISTT::defaultStreamingBase()
{
    return QUrl(QStringLiteral("wss://streaming.assemblyai.com"));
}

AssemblyAISTT::AssemblyAISTT(QString apiKey, STTConfig config)
    : AssemblyAISTT(std::move(apiKey), std::move(config), Options{})
{
}

AssemblyAISTT::AssemblyAISTT(QString apiKey, STTConfig config, Options options)
    : m_apiKey(std::move(apiKey))
    , m_config(std::move(config))
    , m_streamingBase(std::move(options.streamingBase))
    , m_clock(options.clock ? *options.clock : LiveClock::shared())
    , m_queue(QStringLiteral("com.vek.vorlentic.assemblyai-stt"), m_clock)
    , m_link(m_queue, std::move(options.socketFactory))
{
}

AssemblyAISTT::~AssemblyAISTT()
{
    m_queue.end([this] {
        m_finishTimer.cancel();
        m_retryTimer.cancel();
        m_paceTimer.cancel();
        m_link.release();
    });
}

void AssemblyAISTT::connect()
{
    m_queue.post([this] { doConnect(); });
}

void AssemblyAISTT::sendAudio(const QByteArray& pcm)
{
    m_queue.post([this, pcm] { doSendAudio(pcm); });
}

void AssemblyAISTT::finish()
{
    m_queue.post([this] { doFinish(); });
}

void AssemblyAISTT::cancel()
{
    m_link.cancel();
    m_queue.post([this] { doCancel(); });
}

bool AssemblyAISTT::isUsable() const
{
    return m_queue.sync<bool>([this] { return m_phase == Phase::connecting || m_phase == Phase::ready; });
}

bool AssemblyAISTT::isReady() const
{
    return m_queue.sync<bool>([this] { return m_phase == Phase::ready; });
}

QUrl AssemblyAISTT::streamingURL(const QUrl& base)
{
    QUrl url = base;
    url.setPath(QStringLiteral("/v3/ws"));
    QUrlQuery query;
    query.addQueryItem(QStringLiteral("sample_rate"), QStringLiteral("16000"));
    query.addQueryItem(QStringLiteral("encoding"), QStringLiteral("pcm_s16le"));
    query.addQueryItem(QStringLiteral("speech_model"), speechModel());
    query.addQueryItem(QStringLiteral("inactivity_timeout"), QStringLiteral("120"));
    url.setQuery(query);
    return url;
}

QJsonObject AssemblyAISTT::updateConfiguration(const STTConfig& config)
{
    QStringList codes;
    for (const QString& code : config.languages) {
        QString wire = code.startsWith(QLatin1String("zh")) ? QStringLiteral("zh") : code;
        if (!codes.contains(wire))
            codes.append(wire);
    }
    codes.sort();
    QJsonObject message{{QStringLiteral("type"), QStringLiteral("UpdateConfiguration")},
                        {QStringLiteral("language_codes"), QJsonArray::fromStringList(codes)}};
    if (!config.keywords.isEmpty()) {
        QStringList terms;
        for (const QString& keyword : config.keywords) {
            if (keyword.size() <= 50)
                terms.append(keyword);
        }
        message.insert(QStringLiteral("keyterms_prompt"), QJsonArray::fromStringList(terms.mid(0, 100)));
    }
    if (!config.prompt.isEmpty())
        message.insert(QStringLiteral("prompt"), config.prompt.left(1500));
    return message;
}

QByteArray AssemblyAISTT::paddedAudioFrame(const QByteArray& frame)
{
    if (frame.size() >= minimumFrameBytes)
        return frame;
    return frame + QByteArray(minimumFrameBytes - frame.size(), '\0');
}

void AssemblyAISTT::doConnect()
{
    if (m_phase != Phase::idle)
        return;
    m_phase = Phase::connecting;
    // The service takes the key itself, without a scheme word.
    m_link.open(streamingURL(m_streamingBase), {{QStringLiteral("Authorization"), m_apiKey}},
                {[] { Log::info(QStringLiteral("AssemblyAI: socket open")); },
                 [this](const QString& text) { didReceive(text); },
                 [this](std::exception_ptr error) { didClose(error); },
                 {}});
    Log::info(QStringLiteral("AssemblyAI: connecting"));
}

void AssemblyAISTT::sendJson(const QJsonObject& object)
{
    if (m_link.socket())
        m_link.socket()->sendText(QString::fromUtf8(QJsonDocument(object).toJson(QJsonDocument::Compact)));
}

void AssemblyAISTT::didReceive(const QString& text)
{
    if (m_phase == Phase::done)
        return;
    const auto parsed = StrictJson::parseObject(text.toUtf8());
    if (!parsed)
        return;
    QJsonObject message = *parsed;
    if (message.value(QStringLiteral("error")).isString()) {
        QString error = SecretRedaction::redact(message.value(QStringLiteral("error")).toString(), m_apiKey);
        Log::error(QStringLiteral("AssemblyAI error: ") + error);
        resolve(STTResult::failure(std::make_exception_ptr(STTError::server(error))));
        return;
    }
    QString type = message.value(QStringLiteral("type")).toString();
    if (type == QLatin1String("Begin")) {
        sendJson(updateConfiguration(m_config));
        m_phase = Phase::ready;
        Log::info(QStringLiteral("AssemblyAI: session ready"));
        flushPending();
    } else if (type == QLatin1String("Turn")) {
        QJsonValue orderValue = message.value(QStringLiteral("turn_order"));
        qint64 order = orderValue.isDouble() && orderValue.toDouble() == std::floor(orderValue.toDouble())
            ? qint64(orderValue.toDouble())
            : 0;
        QJsonValue transcriptValue = message.value(QStringLiteral("transcript"));
        QString transcript = transcriptValue.isString() ? transcriptValue.toString() : QString();
        QJsonValue endValue = message.value(QStringLiteral("end_of_turn"));
        bool endOfTurn = endValue.isBool() && endValue.toBool();
        if (endOfTurn) {
            QString blanks = QStringLiteral(" \t");
            bool onlyBlanks
                = std::all_of(transcript.begin(), transcript.end(), [&](QChar c) { return blanks.contains(c); });
            if (!onlyBlanks)
                m_finalTurns[order] = transcript;
            if (m_currentTurn && m_currentTurn->first == order)
                m_currentTurn.reset();
        } else {
            m_currentTurn = std::make_pair(order, transcript);
        }
        m_link.deliver(onPartial, joinedText());
    } else if (type == QLatin1String("Termination")) {
        if (m_phase != Phase::finishing)
            return;
        if (m_currentTurn && !m_currentTurn->second.isEmpty())
            resolve(STTResult::failure(std::make_exception_ptr(
                STTError::connection(QStringLiteral("The provider ended before finalizing the last turn")))));
        else
            resolve(STTResult::success(joinedText()));
    }
}

QString AssemblyAISTT::joinedText() const
{
    QStringList texts;
    for (const auto& [order, text] : m_finalTurns)
        texts.append(text);
    if (m_currentTurn && !m_currentTurn->second.isEmpty())
        texts.append(m_currentTurn->second);
    return texts.join(QLatin1Char(' '));
}

void AssemblyAISTT::doSendAudio(const QByteArray& pcm)
{
    switch (m_phase) {
    case Phase::idle:
    case Phase::connecting:
        m_pending += pcm;
        break;
    case Phase::ready:
        if (m_finishRequested)
            return;
        m_accum += pcm;
        m_audio += durationOf(pcm.size());
        drainAudio();
        break;
    case Phase::finishing:
    case Phase::done:
        break;
    }
}

void AssemblyAISTT::flushPending()
{
    if (!m_pending.isEmpty()) {
        m_accum += m_pending;
        m_audio += durationOf(m_pending.size());
        m_pending.clear();
    }
    drainAudio();
}

void AssemblyAISTT::drainAudio()
{
    if (m_phase != Phase::ready || m_audioSendScheduled)
        return;
    if (!m_finishRequested && m_accum.size() < frameBytes)
        return;
    if (m_accum.isEmpty()) {
        if (m_finishRequested)
            finishSending();
        return;
    }
    QByteArray frame = paddedAudioFrame(m_accum.left(frameBytes));
    m_accum.remove(0, std::min(frameBytes, m_accum.size()));
    if (m_link.socket())
        m_link.socket()->sendData(frame);
    // Never ahead of real time: the next frame waits as long as this one lasts.
    m_audioSendScheduled = true;
    m_paceTimer = m_queue.schedule(durationOf(frame.size()), [this] {
        m_audioSendScheduled = false;
        drainAudio();
    });
}

void AssemblyAISTT::doFinish()
{
    if ((m_phase == Phase::connecting || m_phase == Phase::ready)
        && m_audio + durationOf(m_pending.size()) < shortestAudio) {
        if (m_phase == Phase::ready)
            sendJson({{QStringLiteral("type"), QStringLiteral("Terminate")}});
        resolve(STTResult::success({}));
        return;
    }
    if (m_phase == Phase::ready) {
        m_finishRequested = true;
        flushPending();
    } else if (m_phase == Phase::connecting) {
        if (!m_finishRequestedAt)
            m_finishRequestedAt = m_clock.uptime();
        if (m_clock.uptime() - *m_finishRequestedAt > seconds(5)) {
            Log::warn(QStringLiteral("Transcription socket never became ready"));
            resolve(STTResult::failure(std::make_exception_ptr(
                STTError::connection(QStringLiteral("could not reach the transcription service")))));
            return;
        }
        m_retryTimer = m_queue.schedule(milliseconds(250), [this] { doFinish(); });
    }
}

void AssemblyAISTT::finishSending()
{
    if (m_audio < shortestAudio) {
        sendJson({{QStringLiteral("type"), QStringLiteral("Terminate")}});
        resolve(STTResult::success({}));
        return;
    }
    m_phase = Phase::finishing;
    sendJson({{QStringLiteral("type"), QStringLiteral("Terminate")}});
    m_finishTimer = m_queue.schedule(seconds(30), [this] {
        if (m_phase != Phase::finishing)
            return;
        Log::warn(QStringLiteral("AssemblyAI: termination timed out; refusing an incomplete transcript"));
        resolve(STTResult::failure(std::make_exception_ptr(STTError::timeout())));
    });
}

void AssemblyAISTT::didClose(std::exception_ptr error)
{
    if (m_phase == Phase::done)
        return;
    Phase was = m_phase;
    m_phase = Phase::done;
    m_retryTimer.cancel();
    m_paceTimer.cancel();
    std::exception_ptr failure = error;
    if (error) {
        Log::warn(QStringLiteral("AssemblyAI: closed with error: ") + StreamingLink::closeDescription(error, m_apiKey));
    } else {
        failure = std::make_exception_ptr(STTError::connection(
            was == Phase::finishing ? QStringLiteral("closed before final transcription") : QStringLiteral("closed")));
    }
    if (was == Phase::finishing) {
        resolve(STTResult::failure(failure));
        return;
    }
    if (!m_resolved) {
        m_resolved = true;
        m_finishTimer.cancel();
        m_link.deliver(onFinal, STTResult::failure(failure));
    }
}

void AssemblyAISTT::resolve(const STTResult& result)
{
    if (m_resolved)
        return;
    m_resolved = true;
    m_finishTimer.cancel();
    m_retryTimer.cancel();
    m_paceTimer.cancel();
    m_phase = Phase::done;
    m_link.close();
    m_link.deliver(onFinal, result);
}

void AssemblyAISTT::doCancel()
{
    m_finishTimer.cancel();
    m_retryTimer.cancel();
    m_paceTimer.cancel();
    if (m_phase == Phase::ready)
        sendJson({{QStringLiteral("type"), QStringLiteral("Terminate")}});
    m_phase = Phase::done;
    m_resolved = true;
    m_link.close();
}
