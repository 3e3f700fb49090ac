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

// min(15, 4 + 0.004 × (I + 0.25 × max(0, C − I))) seconds for a text of I
// ideographic scalars and C characters: an ideograph costs four times as
// much as any other character.
double interactiveCallDeadline(const QString& text);

// The light-start delay: positive finite values up to an hour, anything
// else nothing.
double normalizedLightFallbackDelay(double delay);

// Bounds `operation` (a callable taking a CancellationToken and returning a
// QCoro::Task<T>) by `seconds` on `clock`. No deadline (absent, zero,
// negative or not a number) awaits the operation however long it takes.
// When the deadline passes first the operation is cancelled and awaited,
// then DeadlineExceeded is thrown; the operation's own error passes through.
// Deadlines too large for the clock are capped at a day.
template <typename F, typename T = Async::detail::OperationValue<F>>
QCoro::Task<T> withDeadline(Clock& clock, std::optional<double> seconds, F operation, CancellationToken token)
{
    if (!seconds || !(*seconds > 0)) {
        auto direct = operation(token);
        co_return co_await direct;
    }
    const double bounded = std::isfinite(*seconds) ? std::min(*seconds, 86400.0) : 86400.0;
    const auto deadline = std::max(std::chrono::duration_cast<Clock::Duration>(std::chrono::duration<double>(bounded)),
                                   Clock::Duration(1));
    const Clock::Duration reported = Durations::ofSeconds(*seconds);
    auto raced = Async::withDeadline(
        clock, deadline, std::move(operation), [reported] { return DeadlineExceeded(reported); }, token);
    co_return co_await raced;
}

}
