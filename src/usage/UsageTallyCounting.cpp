#include "usage/UsageTally.h"

#include "usage/UsageDayKeys.h"
#include "usage/UsageStatistics.h"

#include <cmath>

namespace {

// The file stores counts as JSON numbers, which hold whole numbers exactly
// only up to 2^53 (a larger one would not read back, and the whole file would
// be set aside): a sum past that is refused like a 64-bit overflow.
constexpr qint64 largestStoredCount = qint64(1) << 53;

bool addOverflows(qint64 a, qint64 b, qint64& sum)
{
    return __builtin_add_overflow(a, b, &sum) || sum > largestStoredCount;
}

bool finiteAndNotNegative(double value)
{
    return std::isfinite(value) && value >= 0;
}

}

std::optional<UsageTally::Delta> UsageTally::delta(const QDateTime& date, const QString& text, const QString& raw,
                                                   const QString& engine, double seconds, qint64 latencyMs, bool replay,
                                                   const QTimeZone& timeZone)
{
    if (!date.isValid() || !UsageStatistics::isUsageEngine(engine))
        return std::nullopt;
    Delta result;
    result.words = UsageStatistics::wordCount(text);
    if (result.words <= 0)
        return std::nullopt;
    result.day = UsageDayKeys::dayKey(date, timeZone);
    if (!UsageDayKeys::isDayKey(result.day))
        return std::nullopt;
    if (latencyMs >= 0 && std::isfinite(seconds) && seconds >= minimumTimedSeconds && !replay)
        result.timed = Delta::Timed{seconds, double(latencyMs) / 1000.0, UsageStatistics::wordCount(raw)};
    return result;
}

std::optional<UsageDay> UsageTally::adding(const Delta& delta, const std::optional<UsageDay>& day)
{
    const UsageDay base = day.value_or(UsageDay{});
    UsageDay result = base;
    if (delta.words < 0 || addOverflows(base.dictations, 1, result.dictations)
        || addOverflows(base.words, delta.words, result.words))
        return std::nullopt;
    if (!delta.timed)
        return result;
    const Delta::Timed& timed = *delta.timed;
    UsageDay withTiming = result;
    withTiming.recordingSeconds = base.recordingSeconds + timed.recordingSeconds;
    withTiming.processingSeconds = base.processingSeconds + timed.processingSeconds;
    const bool addable = finiteAndNotNegative(timed.recordingSeconds) && finiteAndNotNegative(timed.processingSeconds)
        && timed.spokenWords >= 0 && std::isfinite(withTiming.recordingSeconds)
        && std::isfinite(withTiming.processingSeconds)
        && !addOverflows(base.timedDictations, 1, withTiming.timedDictations)
        && !addOverflows(base.timedWords, delta.words, withTiming.timedWords)
        && !addOverflows(base.spokenWords, timed.spokenWords, withTiming.spokenWords);
    return addable ? withTiming : result;
}
