#pragma once
// The usage tally: per-day counts of delivered dictations, their words and,
// for timed dictations, recording and processing time and spoken words.
// Numbers and day keys only; no text, application or engine name.
#include "usage/UsageDay.h"
#include "usage/UsageTallyDelta.h"

#include <QDateTime>
#include <QString>
#include <QTimeZone>
#include <optional>

class UsageTally {
public:
    using Delta = UsageTallyDelta;

    // A recording shorter than this is never timed.
    static constexpr double minimumTimedSeconds = 0.25;

    // The contribution of one delivered dictation, or nothing when it does
    // not count: a date that is not valid, an engine that is a test or
    // diagnostic one, a text without words. It is timed when the latency is
    // not negative, the recording lasted at least minimumTimedSeconds and it
    // was not the replay of a saved recording.
    static std::optional<Delta> delta(const QDateTime& date, const QString& text, const QString& raw,
                                      const QString& engine, double seconds, qint64 latencyMs, bool replay,
                                      const QTimeZone& timeZone);

    // The day's counts with the delta added, or nothing when it would make
    // them wrong (negative words, an overflow). A timed part that cannot be
    // added (not finite, negative, overflowing) is dropped whole: the
    // dictation then counts untimed.
    static std::optional<UsageDay> adding(const Delta& delta, const std::optional<UsageDay>& day);
};
