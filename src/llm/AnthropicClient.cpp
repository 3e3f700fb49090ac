#include "llm/AnthropicClient.h"

#include "core/log/Log.h"
#include "core/text/StrictJson.h"
#include "core/time/LiveClock.h"
#include "net/LLMConnectionPool.h"
#include "llm/SamplingSupport.h"
#include "net/APIEndpoint.h"
#include "net/HttpExchange.h"
#include "net/JsonRequest.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QStringDecoder>

namespace {

QString utf8OrEmpty(const QByteArray& bytes)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(bytes);
    return decoder.hasError() ? QString() : text;
}

QList<HttpRequest::Header> headersFor(const QString& apiKey)
{
    QList<HttpRequest::Header> headers{{QByteArrayLiteral("anthropic-version"), QByteArrayLiteral("2023-06-01")}};
    // Read on every request: the token may change while the app runs.
    const QString token = qEnvironmentVariable("ANTHROPIC_AUTH_TOKEN");
    if (!token.isEmpty() && token == apiKey) {
        headers.append({QByteArrayLiteral("Authorization"), "Bearer " + apiKey.toUtf8()});
        headers.append({QByteArrayLiteral("anthropic-beta"), QByteArrayLiteral("oauth-2025-04-20")});
    } else {
        headers.append({QByteArrayLiteral("x-api-key"), apiKey.toUtf8()});
    }
    return headers;
}

void validateStopReason(const QJsonValue& reason)
{
    const QString value = reason.isString() ? reason.toString() : QString();
    if (value == QLatin1String("end_turn") || value == QLatin1String("stop_sequence"))
        return;
    if (value == QLatin1String("max_tokens") || value == QLatin1String("model_context_window_exceeded"))
        throw LLMError::outputLimit();
    throw LLMError::badResponse(QStringLiteral("The provider did not return a completed text response"));
}

QString textOf(const HttpReply& reply, const std::optional<QJsonObject>& parsed, int status)
{
    if (status < 200 || status > 299)
        throw LLMError::http(status, utf8OrEmpty(reply.body));
    if (!parsed)
        throw LLMError::badResponse(QStringLiteral("not JSON"));
    const auto stopReason = parsed->value(QLatin1String("stop_reason"));
    if (stopReason.toString() == QLatin1String("refusal"))
        throw LLMError::refused();
    validateStopReason(stopReason);
    const auto content = parsed->value(QLatin1String("content"));
    bool blocksAreObjects = content.isArray();
    for (const auto& block : content.toArray())
        blocksAreObjects = blocksAreObjects && block.isObject();
    if (!blocksAreObjects)
        throw LLMError::badResponse(utf8OrEmpty(reply.body));
    QString text;
    for (const auto& value : content.toArray()) {
        const QJsonObject block = value.toObject();
        if (block.value(QLatin1String("type")).toString() == QLatin1String("text")
            && block.value(QLatin1String("text")).isString())
            text += block.value(QLatin1String("text")).toString();
    }
    return text;
}

}

AnthropicClient::AnthropicClient(QString apiKey, QString baseURL, QString model)
    : m_apiKey(std::move(apiKey))
    , m_baseURL(std::move(baseURL))
    , m_model(std::move(model))
    , m_clock(&LiveClock::shared())
{
}

AnthropicClient AnthropicClient::withClock(Clock& clock) const
{
    auto copy = *this;
    copy.m_clock = &clock;
    return copy;
}

bool AnthropicClient::isSpecialFamily(const QString& model)
{
    return SamplingSupport::knownToReject(model);
}

QJsonObject AnthropicClient::requestBody(const QString& model, const QString& system, const QString& user,
                                         int maxTokens, std::optional<double> temperature)
{
    QJsonObject body{
        {QStringLiteral("model"), model},
        {QStringLiteral("max_tokens"), maxTokens},
        {QStringLiteral("system"),
         QJsonArray{QJsonObject{
             {QStringLiteral("type"), QStringLiteral("text")},
             {QStringLiteral("text"), system},
             {QStringLiteral("cache_control"), QJsonObject{{QStringLiteral("type"), QStringLiteral("ephemeral")}}}}}},
        {QStringLiteral("messages"),
         QJsonArray{QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), user}}}},
    };
    if (isSpecialFamily(model))
        body.insert(QStringLiteral("thinking"), QJsonObject{{QStringLiteral("type"), QStringLiteral("disabled")}});
    if (temperature)
        body.insert(QStringLiteral("temperature"), *temperature);
    return body;
}

QCoro::Task<QString> AnthropicClient::complete(LLMRequest request, LLMCallContext context) const
{
    return send(std::move(request), std::nullopt, std::move(context));
}

QCoro::Task<QString> AnthropicClient::completeDeterministic(LLMRequest request, LLMCallContext context) const
{
    const auto temperature = SamplingSupport::shared().accepts(m_model) ? std::optional<double>(0) : std::nullopt;
    return send(std::move(request), temperature, std::move(context));
}

QCoro::Task<QString> AnthropicClient::completeVerifier(LLMRequest request, bool, LLMCallContext context) const
{
    return completeDeterministic(std::move(request), std::move(context));
}

QCoro::Task<QString> AnthropicClient::send(LLMRequest request, std::optional<double> temperature,
                                           LLMCallContext context) const
{
    const AnthropicClient self = *this;
    Clock& clock = *self.m_clock;
    const auto callStart = clock.uptime();
    std::exception_ptr failure;
    try {
        const QUrl url = APIEndpoint::url(self.m_baseURL, QStringLiteral("/v1/messages"));
        QJsonObject body = requestBody(self.m_model, request.system, request.user, request.maxTokens, temperature);
        Clock::Duration attemptStart{};
        auto attempt = [&]() -> QCoro::Task<HttpReply> {
            attemptStart = clock.uptime();
            // One budget for the call: a retry gets what is left of it.
            const std::chrono::duration<double> remaining = request.timeout - (clock.uptime() - callStart);
            if (!(remaining.count() > 0))
                throw NetworkError(NetworkError::Kind::timedOut);
            const auto headers = headersFor(self.m_apiKey);
            const auto http = jsonRequest(url, headers, body, remaining);
            auto transport = LLMConnectionPool::shared().current();
            auto read = HttpExchange::readWhole(clock, transport, http, context.cancellation);
            co_return co_await read;
        };
        HttpReply reply = co_await attempt();
        int status = reply.head.isHTTP ? reply.head.status : 0;
        if (body.contains(QLatin1String("temperature"))
            && SamplingSupport::rejects(QStringLiteral("temperature"), status, reply.body)) {
            SamplingSupport::shared().markRejected(self.m_model);
            Log::warn(QStringLiteral("%1 rejected temperature (HTTP %2); verifier requests use the default sampling")
                          .arg(self.m_model)
                          .arg(status));
            body.remove(QLatin1String("temperature"));
            reply = co_await attempt();
            status = reply.head.isHTTP ? reply.head.status : 0;
        }
        const std::optional<QJsonObject> parsed = StrictJson::parseObject(reply.body);
        context.log(clock, QStringLiteral("anthropic"), self.m_model, status, attemptStart, parsed, std::nullopt,
                    std::nullopt);
        co_return textOf(reply, parsed, status);
    } catch (...) {
        failure = std::current_exception();
    }
    LLMCallContext::failure(clock, failure, callStart);
    std::rethrow_exception(failure);
}
