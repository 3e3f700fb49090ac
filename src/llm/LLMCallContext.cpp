#include "llm/LLMCallContext.h"

#include "core/error/CancellationError.h"
#include "llm/VerifierStreamError.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"
#include "product/PipelineLog.h"

#include <QJsonValue>

namespace {

// Appends "name=value" when the member is an integer.
void appendCount(QStringList& parts, const char* name, const QJsonValue& value)
{
    if (!value.isDouble())
        return;
    const double number = value.toDouble();
    if (number != double(qint64(number)))
        return;
    parts.append(QLatin1String(name) + QLatin1Char('=') + QString::number(qint64(number)));
}

bool isAllDigits(const QString& text)
{
    if (text.isEmpty())
        return false;
    for (const QChar c : text)
        if (!c.isDigit())
            return false;
    return true;
}

struct FailureClass {
    const char* name;
    const char* domain;
    qint64 code;
};

FailureClass classify(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const LLMError& e) {
        switch (e.kind()) {
        case LLMError::Kind::notConfigured:
            return {"configuration", "LLMError", 1};
        case LLMError::Kind::http:
            return {"http", "LLMError", e.status()};
        case LLMError::Kind::badResponse:
            return {"protocol", "LLMError", 2};
        case LLMError::Kind::refused:
            return {"refused", "LLMError", 3};
        case LLMError::Kind::outputLimit:
            return {"output-limit", "LLMError", 4};
        }
    } catch (const VerifierStreamError&) {
        return {"stream-protocol", "VerifierStreamError", 1};
    } catch (const CancellationError&) {
        return {"cancelled", "CancellationError", 0};
    } catch (const NetworkError& e) {
        switch (e.kind()) {
        case NetworkError::Kind::timedOut:
            return {"timeout", "NSURLErrorDomain", e.urlCode()};
        default:
            return {"transport", "NSURLErrorDomain", e.urlCode()};
        }
    } catch (...) {
    }
    return {"other", "other", 0};
}

}

qint64 LLMCallContext::elapsedMs(Clock& clock, Clock::Duration started)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(clock.uptime() - started).count();
}

QString LLMCallContext::line(const QString& provider, const QString& model, int status, qint64 elapsed,
                             const std::optional<QJsonObject>& body, const std::optional<QString>& processingMs,
                             const std::optional<LLMServiceTierMetadata>& serviceTier) const
{
    QStringList parts;
    parts.append(QStringLiteral("LLM call ") + labelOrDefault() + QLatin1Char(' ') + model + QStringLiteral(": HTTP ")
                 + QString::number(status) + QLatin1Char(' ') + QString::number(elapsed) + QStringLiteral(" ms"));
    const QJsonValue returnedTier
        = body ? body->value(QLatin1String("service_tier")) : QJsonValue(QJsonValue::Undefined);
    if (const auto tier = LLMServiceTierMetadata::knownReturnedTier(returnedTier))
        parts.append(QStringLiteral("tier=") + *tier);
    if (serviceTier)
        parts.append(serviceTier->fields(returnedTier));
    const QJsonValue usageValue = body ? body->value(QLatin1String("usage")) : QJsonValue();
    if (usageValue.isObject()) {
        const QJsonObject usage = usageValue.toObject();
        if (provider == QLatin1String("openai")) {
            appendCount(parts, "prompt_tokens", usage.value(QLatin1String("prompt_tokens")));
            appendCount(
                parts, "cached_tokens",
                usage.value(QLatin1String("prompt_tokens_details")).toObject().value(QLatin1String("cached_tokens")));
            appendCount(parts, "completion_tokens", usage.value(QLatin1String("completion_tokens")));
        } else {
            appendCount(parts, "prompt_tokens", usage.value(QLatin1String("input_tokens")));
            appendCount(parts, "cached_tokens", usage.value(QLatin1String("cache_read_input_tokens")));
            appendCount(parts, "completion_tokens", usage.value(QLatin1String("output_tokens")));
        }
    }
    if (processingMs && isAllDigits(*processingMs))
        parts.append(QStringLiteral("processing_ms=") + *processingMs);
    return parts.join(QLatin1Char(' '));
}

QString LLMCallContext::log(Clock& clock, const QString& provider, const QString& model, int status,
                            Clock::Duration started, const std::optional<QJsonObject>& body,
                            const std::optional<QString>& processingMs,
                            const std::optional<LLMServiceTierMetadata>& serviceTier) const
{
    const QString text = line(provider, model, status, elapsedMs(clock, started), body, processingMs, serviceTier);
    PipelineLog::info(text);
    if (metadataCapture)
        metadataCapture(text);
    return text;
}

QString LLMCallContext::failureLine(std::exception_ptr error, qint64 elapsed)
{
    const auto kind = classify(error);
    return QStringLiteral("LLM failure class=") + QLatin1String(kind.name) + QStringLiteral(" domain=")
        + QLatin1String(kind.domain) + QStringLiteral(" code=") + QString::number(kind.code)
        + QStringLiteral(" elapsed_ms=") + QString::number(std::max<qint64>(elapsed, 0));
}

void LLMCallContext::failure(Clock& clock, std::exception_ptr error, Clock::Duration started)
{
    PipelineLog::info(failureLine(error, elapsedMs(clock, started)));
}
