#pragma once
// How this build reaches the language and transcription services: a
// `personal` build does not offer the included hosted service, a `hosted`
// build offers it and starts new installs on it. Fixed when the build is made.
#include "core/EnumTable.h"

#include <optional>

enum class ServiceDistributionMode { personal, hosted };

struct ServiceDistributionModeRow {
    ServiceDistributionMode value;
    QStringView raw;
};

template <>
struct EnumTable<ServiceDistributionMode> {
    static constexpr std::array<ServiceDistributionModeRow, 2> rows{{
        {ServiceDistributionMode::personal, u"personal"},
        {ServiceDistributionMode::hosted, u"hosted"},
    }};
};
static_assert(enumRowsInDeclarationOrder<ServiceDistributionMode>());

// Exactly "personal" is a personal build; anything else, or nothing, hosted.
ServiceDistributionMode resolveServiceDistributionMode(const std::optional<QString>& value);
// The mode named by the build information's "TalvenoraServiceMode" key;
// read once.
ServiceDistributionMode bundledServiceDistributionMode();
// Whether the build information carries the hosted service's address
// ("TalvenoraServiceURL" as a non-empty string); the account area checks
// the address itself when it is used.
bool bundledHostedServiceAddress();
