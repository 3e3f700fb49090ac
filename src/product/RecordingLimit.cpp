#include "product/RecordingLimit.h"

#include "core/log/Log.h"
#include "core/time/Durations.h"
#include "product/Settings.h"
#include "product/SharedProductDefaults.h"

#include <algorithm>

namespace RecordingLimit {

Clock::Duration of(const Settings& settings)
{
    const double stored = settings.maxDurationSeconds();
    if (const auto limit = Durations::fromSeconds(stored, longest))
        return *limit;
    const Clock::Duration fallback = SharedProduct::Defaults::maximumRecording;
    Log::warn(QStringLiteral("The setting \"maxDurationSeconds\" (%1) is out of range; using %2.")
                  .arg(stored)
                  .arg(Durations::secondsText(fallback)));
    return fallback;
}

std::optional<int> warningSeconds(Clock::Duration limit, Clock::Duration recorded)
{
    const Clock::Duration left = limit - recorded;
    if (left > SharedProduct::Defaults::recordingLimitWarning)
        return std::nullopt;
    return std::max<int>(0, int(std::chrono::duration_cast<std::chrono::seconds>(left).count()));
}

}
