#include "llm/LLMServiceTierMetadata.h"

QString LLMServiceTierMetadata::rawValue(Fallback fallback)
{
    return ::rawValue(fallback);
}

std::optional<LLMServiceTierMetadata::Fallback> LLMServiceTierMetadata::fallbackFromRaw(const QString& raw)
{
    for (auto fallback : {Fallback::none, Fallback::explicit400, Fallback::memoized400})
        if (rawValue(fallback) == raw)
            return fallback;
    return std::nullopt;
}

const QStringList& LLMServiceTierMetadata::knownTiers()
{
    static const QStringList tiers{QStringLiteral("auto"), QStringLiteral("default"),   QStringLiteral("priority"),
                                   QStringLiteral("fast"), QStringLiteral("ultrafast"), QStringLiteral("flex"),
                                   QStringLiteral("scale")};
    return tiers;
}

std::optional<QString> LLMServiceTierMetadata::knownReturnedTier(const QJsonValue& value)
{
    if (value.isString() && knownTiers().contains(value.toString()))
        return value.toString();
    return std::nullopt;
}

QString LLMServiceTierMetadata::returnedTier(const QJsonValue& value)
{
    if (value.isUndefined() || value.isNull())
        return QStringLiteral("missing");
    return knownReturnedTier(value).value_or(QStringLiteral("unrecognized"));
}

QStringList LLMServiceTierMetadata::fields(const QJsonValue& returned) const
{
    const auto tierName
        = [](bool priority) { return priority ? QStringLiteral("priority") : QStringLiteral("omitted"); };
    return {QStringLiteral("configured_tier=") + tierName(configuredPriority),
            QStringLiteral("requested_tier=") + tierName(requestedPriority),
            QStringLiteral("returned_tier=") + returnedTier(returned),
            QStringLiteral("tier_fallback=") + rawValue(fallback)};
}
