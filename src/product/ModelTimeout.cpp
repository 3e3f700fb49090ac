#include "product/ModelTimeout.h"

#include "core/log/Log.h"
#include "core/time/Durations.h"
#include "product/Settings.h"

namespace ModelTimeout {

namespace {
constexpr double defaultSeconds = 6;
}

std::optional<double> checkedSeconds(const Settings& settings)
{
    const double seconds = settings.llmTimeout();
    if (!Durations::fromSeconds(seconds, longest))
        return std::nullopt;
    return seconds;
}

QString refusal(const Settings& settings)
{
    return QStringLiteral(
               "The setting \"llmTimeout\" (%1) is out of range: it must be a number of seconds from 0 to %2.")
        .arg(settings.llmTimeout())
        .arg(std::chrono::duration_cast<std::chrono::seconds>(longest).count());
}

double secondsOrDefault(const Settings& settings)
{
    if (const auto seconds = checkedSeconds(settings))
        return *seconds;
    Log::warn(refusal(settings) + QStringLiteral(" Using %1 seconds.").arg(defaultSeconds));
    return defaultSeconds;
}

}
