#pragma once
// Time bounds of the sectioned cleanup's model calls: the deadline race,
// the per-call deadline of interactive dictation and the light-start delay.
#include "cleanup/pipeline/DeadlineExceeded.h"
#include "core/async/WithDeadline.h"
#include "core/time/Durations.h"

#include <QString>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace LongTextProcessing {

// min(15 s, 4 s + 4 ms × I + 1 ms × max(0, C − I)) for a text of I
// ideographic scalars and C characters: an ideograph costs four times as
// much as any other character. Counted in whole milliseconds, so a deadline
// never drifts by a rounding step.
Clock::Duration interactiveCallDeadline(const QString& text);

// The light-start delay: positive values up to an hour, anything else none.
Clock::Duration normalizedLightFallbackDelay(Clock::Duration delay);

// Bounds `operation` (a callable taking a CancellationToken and returning a
// QCoro::Task<T>) by `deadline` on `clock`. No deadline (absent, zero or
// negative) awaits the operation however long it takes. When the deadline
// passes first the operation is cancelled and awaited, then
// DeadlineExceeded is thrown; the operation's own error passes through.
// Deadlines longer than a day are capped at a day.
template <typename F, typename T = Async::detail::OperationValue<F>>
QCoro::Task<T> withDeadline(Clock& clock, std::optional<Clock::Duration> deadline, F operation, CancellationToken token)
{
    if (!deadline || *deadline <= Clock::Duration::zero()) {
        auto direct = operation(token);
        co_return co_await direct;
    }
    const Clock::Duration bounded = std::min<Clock::Duration>(*deadline, std::chrono::hours(24));
    const Clock::Duration reported = *deadline;
    auto raced = Async::withDeadline(
        clock, bounded, std::move(operation), [reported] { return DeadlineExceeded(reported); }, token);
    co_return co_await raced;
}

}
