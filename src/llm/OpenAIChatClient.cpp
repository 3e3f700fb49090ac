#include "llm/OpenAIChatClient.h"

#include "core/log/Log.h"
#include "core/text/StrictJson.h"
#include "core/time/LiveClock.h"
#include "net/LLMConnectionPool.h"
#include "llm/PriorityTierSupport.h"
#include "llm/SamplingSupport.h"
#include "llm/VerifierEventStream.h"
#include "llm/VerifierStreamError.h"
#include "llm/VerifierStreamingSupport.h"
#include "net/APIEndpoint.h"
#include "net/HttpExchange.h"
#include "net/JsonRequest.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace {

const QString chatPath = QStringLiteral("/v1/chat/completions");
// A failure reply to a streamed request is read whole, but no further.
constexpr qsizetype maxStreamedErrorBytes = 65536;

struct Reply {
    HttpResponseHead head;
    QByteArray body;
    std::shared_ptr<VerifierEventStream> stream;

    int status() const { return head.isHTTP ? head.status : 0; }
};

QString utf8OrEmpty(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

std::optional<QJsonObject> jsonObject(const QByteArray& bytes)
{
    return StrictJson::parseObject(bytes);
}

bool isEventStream(const HttpResponseHead& head)
{
    return head.header(QByteArrayLiteral("Content-Type")).toLower().startsWith("text/event-stream");
}

// The streamed read: an event stream goes into the parser as it arrives; any
// other reply is collected up to its cap.
QCoro::Task<Reply> readStreamed(Clock& clock, std::shared_ptr<HttpTransport> transport, HttpRequest request,
                                bool captureRaw, CancellationToken token)
{
    struct State {
        std::shared_ptr<VerifierEventStream> stream;
        QByteArray body;
    };
    auto state = std::make_shared<State>();
    auto reader = [state, captureRaw, token](const HttpResponseHead& head, QByteArrayView piece) {
        // Cancellation is looked at before every piece of the body.
        token.throwIfCancelled();
        if (head.isSuccess()) {
            if (!state->stream) {
                if (!isEventStream(head))
                    throw VerifierStreamError::malformed();
                state->stream = std::make_shared<VerifierEventStream>(captureRaw);
            }
            state->stream->feedUntilDone(piece);
            return state->stream->done();
        }
        if (state->body.size() + piece.size() > maxStreamedErrorBytes)
            throw VerifierStreamError::oversized();
        state->body.append(piece);
        return false;
    };
    request.maxBodyBytes = std::max(VerifierEventStream::maxBytes, qint64(maxStreamedErrorBytes));
    Reply reply;
    auto read = HttpExchange::readStreamed(clock, std::move(transport), std::move(request), reader, token);
    reply.head = co_await read;
    if (reply.head.isSuccess()) {
        if (!state->stream) {
            if (!isEventStream(reply.head))
                throw VerifierStreamError::malformed();
            state->stream = std::make_shared<VerifierEventStream>(captureRaw);
        }
        state->stream->finish(); // an unfinished stream fails inside the deadline
        reply.stream = state->stream;
    } else {
        reply.body = state->body;
    }
    co_return reply;
}

bool refusesStreaming(const Reply& reply)
{
    return PriorityTierSupport::rejects(QStringLiteral("stream"), reply.status(), reply.body)
        || PriorityTierSupport::rejects(QStringLiteral("stream_options"), reply.status(), reply.body);
}

QString textOf(const Reply& reply)
{
    const auto parsed = jsonObject(reply.body);
    if (!reply.head.isSuccess())
        throw LLMError::http(reply.status(), utf8OrEmpty(reply.body));
    const auto choices = parsed ? parsed->value(QLatin1String("choices")).toArray() : QJsonArray();
    if (choices.isEmpty() || !choices.first().isObject())
        throw LLMError::badResponse(QStringLiteral("not a text response"));
    const QJsonObject choice = choices.first().toObject();
    const auto messageValue = choice.value(QLatin1String("message"));
    if (!messageValue.isObject())
        throw LLMError::badResponse(QStringLiteral("not a text response"));
    const QJsonObject message = messageValue.toObject();
    if (message.contains(QLatin1String("refusal")) && !message.value(QLatin1String("refusal")).isNull())
        throw LLMError::refused();
    const auto content = message.value(QLatin1String("content"));
    if (!content.isString())
        throw LLMError::badResponse(QStringLiteral("not a text response"));
    const auto reason = choice.value(QLatin1String("finish_reason"));
    OpenAIChatClient::validateFinishReason(reason.isString() ? std::optional<QString>(reason.toString())
                                                             : std::nullopt);
    return content.toString();
}

}

OpenAIChatClient::OpenAIChatClient(QString apiKey, QString baseURL, QString model, bool priority,
                                   std::shared_ptr<HttpTransport> session)
    : m_apiKey(std::move(apiKey))
    , m_baseURL(std::move(baseURL))
    , m_model(std::move(model))
    , m_priority(priority)
    , m_session(std::move(session))
    , m_clock(&LiveClock::shared())
{
}

OpenAIChatClient OpenAIChatClient::withClock(Clock& clock) const
{
    auto copy = *this;
    copy.m_clock = &clock;
    return copy;
}

OpenAIChatClient OpenAIChatClient::withStreamingHost(const QString& host) const
{
    auto copy = *this;
    copy.m_streamingHost = host.toLower();
    return copy;
}

QJsonObject OpenAIChatClient::requestBody(const QString& model, const QString& system, const QString& user,
                                          int maxTokens, std::optional<double> temperature, bool priority,
                                          bool streamed)
{
    QJsonObject body{
        {QStringLiteral("model"), model},
        {QStringLiteral("messages"),
         QJsonArray{
             QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}},
             QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), user}}}},
        {QStringLiteral("max_completion_tokens"), maxTokens},
        {QStringLiteral("reasoning_effort"), QStringLiteral("none")},
    };
    if (priority)
        body.insert(QStringLiteral("service_tier"), QStringLiteral("priority"));
    if (temperature)
        body.insert(QStringLiteral("temperature"), *temperature);
    if (streamed) {
        body.insert(QStringLiteral("stream"), true);
        body.insert(QStringLiteral("stream_options"), QJsonObject{{QStringLiteral("include_usage"), true}});
    }
    return body;
}

void OpenAIChatClient::validateFinishReason(const std::optional<QString>& reason)
{
    if (reason == QLatin1String("stop"))
        return;
    if (reason == QLatin1String("length"))
        throw LLMError::outputLimit();
    throw LLMError::badResponse(QStringLiteral("The provider did not return a completed text response"));
}

QCoro::Task<QString> OpenAIChatClient::complete(LLMRequest request, LLMCallContext context) const
{
    return send(std::move(request), std::nullopt, false, std::move(context));
}

QCoro::Task<QString> OpenAIChatClient::completeDeterministic(LLMRequest request, LLMCallContext context) const
{
    const auto temperature = SamplingSupport::shared().accepts(m_model) ? std::optional<double>(0) : std::nullopt;
    return send(std::move(request), temperature, false, std::move(context));
}

QCoro::Task<QString> OpenAIChatClient::completeVerifier(LLMRequest request, bool allowStreaming,
                                                        LLMCallContext context) const
{
    const OpenAIChatClient self = *this;
    // Reads the host before anything is sent; an unusable address fails here
    // without a failure line.
    const QString host = APIEndpoint::url(self.m_baseURL, chatPath).host().toLower();
    const bool streamed = allowStreaming && !host.isEmpty() && host == self.m_streamingHost
        && VerifierStreamingSupport::shared().enabled(context.verifierStreamingOverride);
    const auto temperature = SamplingSupport::shared().accepts(self.m_model) ? std::optional<double>(0) : std::nullopt;
    auto call = self.send(std::move(request), temperature, streamed, std::move(context));
    co_return co_await call;
}

QCoro::Task<QString> OpenAIChatClient::send(LLMRequest request, std::optional<double> temperature, bool streamed,
                                            LLMCallContext context) const
{
    const OpenAIChatClient self = *this; // the caller's value may go before the call ends
    Clock& clock = *self.m_clock;
    const auto callStart = clock.uptime();
    std::exception_ptr failure;
    try {
        const QUrl url = APIEndpoint::url(self.m_baseURL, chatPath);
        const QString configuration
            = PriorityTierSupport::configuration(url, self.m_model, self.m_apiKey, self.m_priority);
        LLMServiceTierMetadata tier{self.m_priority, self.m_priority, LLMServiceTierMetadata::Fallback::none};
        if (self.m_priority
            && !PriorityTierSupport::shared().accepts(url, self.m_model, configuration, clock.uptime())) {
            tier.requestedPriority = false;
            tier.fallback = LLMServiceTierMetadata::Fallback::memoized400;
        }
        QJsonObject body = requestBody(self.m_model, request.system, request.user, request.maxTokens, temperature,
                                       tier.requestedPriority, streamed);

        auto attempt = [&](Clock::Duration& attemptStart) -> QCoro::Task<Reply> {
            attemptStart = clock.uptime();
            const std::chrono::duration<double> remaining = request.timeout - (clock.uptime() - callStart);
            if (!(remaining.count() > 0))
                throw NetworkError(NetworkError::Kind::timedOut);
            const auto http = jsonRequest(
                url, {{QByteArrayLiteral("Authorization"), "Bearer " + self.m_apiKey.toUtf8()}}, body, remaining);
            auto transport = self.m_session ? self.m_session : LLMConnectionPool::shared().current();
            if (streamed) {
                auto read = readStreamed(clock, transport, http, bool(context.streamCapture), context.cancellation);
                co_return co_await read;
            }
            auto read = HttpExchange::readWhole(clock, transport, http, context.cancellation);
            const HttpReply whole = co_await read;
            co_return Reply{whole.head, whole.body, nullptr};
        };
        auto failIfStreamingRefused = [&](const Reply& reply) {
            if (streamed && refusesStreaming(reply)) {
                VerifierStreamingSupport::shared().unsupported();
                throw LLMError::http(reply.status(),
                                     QStringLiteral("The provider does not support streamed verification"));
            }
        };

        Clock::Duration attemptStart{};
        Reply reply = co_await attempt(attemptStart);
        failIfStreamingRefused(reply);
        if (body.contains(QLatin1String("temperature"))
            && SamplingSupport::rejects(QStringLiteral("temperature"), reply.status(), reply.body)) {
            SamplingSupport::shared().markRejected(self.m_model);
            Log::warn(
                QStringLiteral("OpenAI %1 rejected temperature (HTTP %2); verifier requests use the default sampling")
                    .arg(self.m_model)
                    .arg(reply.status()));
            body.remove(QLatin1String("temperature"));
            reply = co_await attempt(attemptStart);
        }
        if (body.contains(QLatin1String("service_tier"))
            && PriorityTierSupport::rejects(QStringLiteral("service_tier"), reply.status(), reply.body)) {
            PriorityTierSupport::shared().markRejected(url, self.m_model, configuration, clock.uptime());
            Log::warn(QStringLiteral("OpenAI rejected service_tier=priority (HTTP 400); retrying on the default tier"));
            body.remove(QLatin1String("service_tier"));
            tier.requestedPriority = false;
            tier.fallback = LLMServiceTierMetadata::Fallback::explicit400;
            reply = co_await attempt(attemptStart);
        }
        failIfStreamingRefused(reply);

        const QByteArray processingHeader = reply.head.header(QByteArrayLiteral("openai-processing-ms"));
        const std::optional<QString> processing = reply.head.isHTTP && !processingHeader.isNull()
            ? std::optional<QString>(QString::fromLatin1(processingHeader))
            : std::nullopt;
        if (reply.stream) {
            const QString text = reply.stream->finish();
            const QString line = context.log(clock, QStringLiteral("openai"), self.m_model, reply.status(),
                                             attemptStart, reply.stream->metadata(), processing, tier);
            if (context.streamCapture)
                context.streamCapture(reply.stream->raw(), text, reply.stream->eventCount(), line);
            co_return text;
        }
        context.log(clock, QStringLiteral("openai"), self.m_model, reply.status(), attemptStart, jsonObject(reply.body),
                    processing, tier);
        co_return textOf(reply);
    } catch (...) {
        failure = std::current_exception();
    }
    try {
        std::rethrow_exception(failure);
    } catch (const VerifierStreamError&) {
        if (streamed)
            VerifierStreamingSupport::shared().formatError();
    } catch (...) {
    }
    LLMCallContext::failure(clock, failure, callStart);
    std::rethrow_exception(failure);
}
