#include "product/ModelTimeout.h"

#include "core/log/Log.h"
#include "core/time/Durations.h"
#include "product/Settings.h"

namespace ModelTimeout {

namespace {
constexpr std::chrono::seconds defaultTimeout{6};
}

std::optional<Clock::Duration> checked(const Settings& settings)
{
    return Durations::fromSeconds(settings.llmTimeout(), longest);
}

QString refusal(const Settings& settings)
{
    return QStringLiteral(
               "The setting \"llmTimeout\" (%1) is out of range: it must be a number of seconds from 0 to %2.")
        .arg(settings.llmTimeout())
        .arg(std::chrono::duration_cast<std::chrono::seconds>(longest).count());
}

Clock::Duration orDefault(const Settings& settings)
{
    if (const auto timeout = checked(settings))
        return *timeout;
    Log::warn(refusal(settings) + QStringLiteral(" Using %1 seconds.").arg(defaultTimeout.count()));
    return defaultTimeout;
}

}
