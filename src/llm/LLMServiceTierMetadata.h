#pragma once
// What one call configured, requested and got back of the priority service
// tier, rendered as fields of its call log line. Only tier names from a fixed
// list ever reach the log; any other reply value shows as "unrecognized".
#include "core/EnumTable.h"

#include <QJsonValue>
#include <QStringList>
#include <optional>

struct LLMServiceTierMetadata {
    enum class Fallback {
        none, // "none": no fallback happened
        explicit400, // "explicit_400": this call was refused the tier and retried on the default tier
        memoized400, // "memoized_400": a remembered refusal kept the tier out
    };

    bool configuredPriority = false;
    bool requestedPriority = false;
    Fallback fallback = Fallback::none;

    static QString rawValue(Fallback fallback);
    static std::optional<Fallback> fallbackFromRaw(const QString& raw);

    // The tier names a provider may report that are ever written to a log.
    static const QStringList& knownTiers();
    // The value when it is a string on the known list.
    static std::optional<QString> knownReturnedTier(const QJsonValue& value);
    // "missing" (absent or null), a known tier, or "unrecognized".
    static QString returnedTier(const QJsonValue& value);
    // "configured_tier=", "requested_tier=", "returned_tier=", "tier_fallback=".
    QStringList fields(const QJsonValue& returned) const;
};

struct LLMServiceTierFallbackRow {
    LLMServiceTierMetadata::Fallback value;
    QStringView raw;
};

template <>
struct EnumTable<LLMServiceTierMetadata::Fallback> {
    static constexpr std::array<LLMServiceTierFallbackRow, 3> rows{{
        {LLMServiceTierMetadata::Fallback::none, u"none"},
        {LLMServiceTierMetadata::Fallback::explicit400, u"explicit_400"},
        {LLMServiceTierMetadata::Fallback::memoized400, u"memoized_400"},
    }};
};
static_assert(enumRowsInDeclarationOrder<LLMServiceTierMetadata::Fallback>());
