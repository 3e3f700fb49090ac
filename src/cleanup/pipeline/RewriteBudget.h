#pragma once
// The time a full rewrite and its one repair may take. A repair gets no
// budget of its own: it must fit in what is left of the rewrite's limit
// (with a little grace), so a slow rewrite still falls back in time.
#include "cleanup/pipeline/CleanupOptions.h"

#include <QString>
#include <chrono>
#include <optional>

namespace LongTextProcessing {
// The tuned rewrite deadline, else the interactive call deadline of the
// source under dictation, else none.
std::optional<Clock::Duration> rewriteLimit(const CleanupOptions& options, const QString& source);
// The delay before a duplicate rewrite or repair request; none without
// hedging.
std::optional<std::chrono::duration<double>> rewriteHedgeDelay(const CleanupOptions& options);
// Whether a repair may still start `elapsed` into a rewrite whose
// limit is `limit`: the time left, counted with the grace but never as more
// than the whole limit, must hold a second or half the limit, whichever is
// smaller.
bool repairFits(Clock::Duration limit, Clock::Duration elapsed);
// The repair request's deadline when it starts `elapsed` after the
// rewrite began: what is left of the rewrite's limit (with the grace, never
// more than the limit), and never more than the tuned repair deadline.
std::optional<Clock::Duration> repairDeadline(const CleanupOptions& options, const QString& source,
                                              Clock::Duration elapsed);
}
