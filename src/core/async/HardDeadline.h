#pragma once
// A deadline that cannot be waived: unlike withDeadline, a deadline that is
// zero, negative, infinite or not a number fails at once with
// makeTimeoutError() without starting the operation, because a budget computed
// from what is left of a call must never turn into "no limit". Deadlines
// longer than `longestHardDeadline` behave as that. Otherwise the operation
// races a timer on the clock seam: the first to end decides, the loser is
// cancelled and awaited, so after a time-out the caller sees the error only
// once the operation has reacted to its cancellation.
#include "core/async/WithDeadline.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace Async {

inline constexpr std::chrono::hours longestHardDeadline{24};

template <typename F, typename MakeError, typename T = detail::OperationValue<F>>
QCoro::Task<T> withHardDeadline(Clock& clock, std::chrono::duration<double> deadline, F operation,
                                MakeError makeTimeoutError, CancellationToken token = {})
{
    const double seconds = deadline.count();
    if (!std::isfinite(seconds) || seconds <= 0)
        throw makeTimeoutError();
    const std::chrono::duration<double> capped = std::min<std::chrono::duration<double>>(deadline, longestHardDeadline);
    // Truncated to whole nanoseconds, but never to zero: zero would mean "no deadline" below.
    const auto bound = std::max(std::chrono::duration_cast<Clock::Duration>(capped), Clock::Duration(1));
    if constexpr (std::is_void_v<T>)
        co_await withDeadline(clock, bound, std::move(operation), std::move(makeTimeoutError), token);
    else
        co_return co_await withDeadline(clock, bound, std::move(operation), std::move(makeTimeoutError), token);
}

}
