#include "llm/ExperimentalResponsesClient.h"

#include "core/text/StrictJson.h"
#include "core/time/LiveClock.h"
#include "net/LLMConnectionPool.h"
#include "net/HttpExchange.h"
#include "net/JsonRequest.h"
#include "product/LLMError.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

constexpr int maxOutputTokens = 16384;
constexpr qsizetype maxReportedModelLength = 100;

bool isPlainModelName(const QString& name)
{
    if (name.isEmpty() || name.size() > maxReportedModelLength)
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        const bool ok = (u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z') || (u >= u'0' && u <= u'9') || u == u'-'
            || u == u'.';
        if (!ok)
            return false;
    }
    return true;
}

bool isNullOrAbsent(const QJsonObject& object, const char* name)
{
    const auto value = object.value(QLatin1String(name));
    return value.isUndefined() || value.isNull();
}

// The reply's metadata under the member names the call line reads for "openai".
QJsonObject logMetadata(const QJsonObject& reply)
{
    QJsonObject metadata;
    if (reply.contains(QLatin1String("service_tier")))
        metadata.insert(QStringLiteral("service_tier"), reply.value(QLatin1String("service_tier")));
    const auto usageValue = reply.value(QLatin1String("usage"));
    if (usageValue.isObject()) {
        const QJsonObject usage = usageValue.toObject();
        const auto details = usage.value(QLatin1String("input_tokens_details"));
        metadata.insert(
            QStringLiteral("usage"),
            QJsonObject{{QStringLiteral("prompt_tokens"), usage.value(QLatin1String("input_tokens")).toInteger(0)},
                        {QStringLiteral("completion_tokens"), usage.value(QLatin1String("output_tokens")).toInteger(0)},
                        {QStringLiteral("prompt_tokens_details"),
                         details.isUndefined() ? QJsonValue(QJsonObject()) : details}});
    }
    return metadata;
}

}

const QStringList& ExperimentalResponsesClient::models()
{
    static const QStringList list{QStringLiteral("gpt-6-sol"), QStringLiteral("gpt-5.6-sol")};
    return list;
}

const QStringList& ExperimentalResponsesClient::tiers()
{
    static const QStringList list{QStringLiteral("fast"), QStringLiteral("ultrafast")};
    return list;
}

ExperimentalResponsesClient::ExperimentalResponsesClient(QString apiKey, QString model, QString tier,
                                                         std::shared_ptr<HttpTransport> session)
    : m_apiKey(std::move(apiKey))
    , m_model(std::move(model))
    , m_tier(std::move(tier))
    , m_session(std::move(session))
    , m_clock(&LiveClock::shared())
    , m_endpoint(publicEndpoint)
{
}

ExperimentalResponsesClient ExperimentalResponsesClient::withClock(Clock& clock) const
{
    auto copy = *this;
    copy.m_clock = &clock;
    return copy;
}

ExperimentalResponsesClient ExperimentalResponsesClient::withEndpoint(const QUrl& endpoint) const
{
    auto copy = *this;
    copy.m_endpoint = endpoint;
    return copy;
}

QJsonObject ExperimentalResponsesClient::body(const QString& model, const QString& tier, const QString& system,
                                              const QString& user, int maxTokens)
{
    if (!models().contains(model) || !tiers().contains(tier) || maxTokens < 1 || maxTokens > maxOutputTokens)
        throw LLMError::badResponse(QStringLiteral("Invalid experimental model or tier"));
    return {
        {QStringLiteral("model"), model},
        {QStringLiteral("service_tier"), tier},
        {QStringLiteral("reasoning"), QJsonObject{{QStringLiteral("effort"), QStringLiteral("none")}}},
        {QStringLiteral("store"), false},
        {QStringLiteral("max_output_tokens"), maxTokens},
        {QStringLiteral("input"),
         QJsonArray{
             QJsonObject{{QStringLiteral("role"), QStringLiteral("system")}, {QStringLiteral("content"), system}},
             QJsonObject{{QStringLiteral("role"), QStringLiteral("user")}, {QStringLiteral("content"), user}}}},
    };
}

QString ExperimentalResponsesClient::text(const QJsonObject& reply, const QString& requestedTier,
                                          const std::optional<QString>& requestedModel)
{
    if (requestedModel) {
        const auto served = reply.value(QLatin1String("model"));
        const QString name = served.toString();
        if (!served.isString() || !(name == *requestedModel || name.startsWith(*requestedModel + QLatin1Char('-'))))
            throw LLMError::badResponse(QStringLiteral("Requested experimental model was not served"));
    }
    const auto tierValue = reply.value(QLatin1String("service_tier"));
    const QString servedTier = tierValue.isString() ? tierValue.toString() : QString();
    const bool tierServed = requestedTier == QLatin1String("ultrafast")
        ? servedTier == QLatin1String("ultrafast")
        : (servedTier == QLatin1String("fast") || servedTier == QLatin1String("priority"));
    if (!tierValue.isString() || !tierServed)
        throw LLMError::badResponse(QStringLiteral("Requested experimental tier was not served"));
    const auto output = reply.value(QLatin1String("output"));
    bool outputIsObjects = output.isArray();
    for (const auto& item : output.toArray())
        outputIsObjects = outputIsObjects && item.isObject();
    if (reply.value(QLatin1String("status")).toString() != QLatin1String("completed") || !isNullOrAbsent(reply, "error")
        || !isNullOrAbsent(reply, "incomplete_details") || !outputIsObjects)
        throw LLMError::badResponse(QStringLiteral("Incomplete experimental response"));
    QStringList texts;
    for (const auto& itemValue : output.toArray()) {
        const QJsonObject item = itemValue.toObject();
        if (item.value(QLatin1String("type")).toString() == QLatin1String("reasoning"))
            continue;
        const auto content = item.value(QLatin1String("content"));
        bool partsAreObjects = content.isArray();
        for (const auto& part : content.toArray())
            partsAreObjects = partsAreObjects && part.isObject();
        if (item.value(QLatin1String("type")).toString() != QLatin1String("message")
            || item.value(QLatin1String("role")).toString() != QLatin1String("assistant")
            || item.value(QLatin1String("status")).toString() != QLatin1String("completed") || !partsAreObjects)
            throw LLMError::badResponse(QStringLiteral("Unexpected experimental output"));
        for (const auto& partValue : content.toArray()) {
            const QJsonObject part = partValue.toObject();
            const QString type = part.value(QLatin1String("type")).toString();
            if (type == QLatin1String("refusal"))
                throw LLMError::refused();
            if (type != QLatin1String("output_text") || !part.value(QLatin1String("text")).isString())
                throw LLMError::badResponse(QStringLiteral("Unexpected experimental content"));
            texts.append(part.value(QLatin1String("text")).toString());
        }
    }
    if (texts.size() != 1 || texts.first().isEmpty())
        throw LLMError::badResponse(QStringLiteral("Expected one complete experimental text"));
    return texts.first();
}

QCoro::Task<QString> ExperimentalResponsesClient::complete(LLMRequest request, LLMCallContext context) const
{
    const ExperimentalResponsesClient self = *this;
    Clock& clock = *self.m_clock;
    // An invalid model, tier or limit fails before anything is sent or logged.
    const QJsonObject requestBody = body(self.m_model, self.m_tier, request.system, request.user, request.maxTokens);
    const auto http
        = jsonRequest(self.m_endpoint, {{QByteArrayLiteral("Authorization"), "Bearer " + self.m_apiKey.toUtf8()}},
                      requestBody, request.timeout);
    const auto started = clock.uptime();
    std::exception_ptr failure;
    try {
        auto transport = self.m_session ? self.m_session : LLMConnectionPool::shared().current();
        auto read = HttpExchange::readWhole(clock, transport, http, context.cancellation);
        const HttpReply reply = co_await read;
        const int status = reply.head.isHTTP ? reply.head.status : 0;
        const std::optional<QJsonObject> parsed = StrictJson::parseObject(reply.body);
        context.log(clock, QStringLiteral("openai"), self.m_model, status, started,
                    parsed ? logMetadata(*parsed) : QJsonObject(), std::nullopt, std::nullopt);
        if (status < 200 || status > 299)
            throw LLMError::http(status, QStringLiteral("Experimental request rejected"));
        if (!parsed)
            throw LLMError::badResponse(QStringLiteral("Invalid experimental JSON"));
        const auto servedValue = parsed->value(QLatin1String("model"));
        const QString served = servedValue.isString() && isPlainModelName(servedValue.toString())
            ? servedValue.toString()
            : QStringLiteral("unknown");
        if (context.metadataCapture)
            context.metadataCapture(QStringLiteral("Experiment requested_model=") + self.m_model
                                    + QStringLiteral(" returned_model=") + served + QStringLiteral(" requested_tier=")
                                    + self.m_tier);
        co_return text(*parsed, self.m_tier, self.m_model);
    } catch (...) {
        failure = std::current_exception();
    }
    LLMCallContext::failure(clock, failure, started);
    std::rethrow_exception(failure);
}
