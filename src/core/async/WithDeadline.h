#pragma once
// Bounds an operation in time on the clock seam: when `deadline` passes
// before the operation ends, the operation is cancelled, awaited, and
// withDeadline throws makeTimeoutError(). A deadline of zero or less means no
// deadline. `operation` is a callable taking a CancellationToken and returning
// a QCoro::Task<T>; it must end promptly once its token is cancelled.
#include "core/async/Race.h"
#include "core/async/Sleep.h"
#include "core/time/Clock.h"

namespace Async {

template <typename F, typename MakeError, typename T = detail::OperationValue<F>>
QCoro::Task<T> withDeadline(Clock& clock, Clock::Duration deadline, F operation, MakeError makeTimeoutError,
                            CancellationToken token = {})
{
    auto timeout = [&clock, deadline,
                    makeTimeoutError = std::move(makeTimeoutError)](CancellationToken timerToken) -> QCoro::Task<T> {
        co_await sleep(clock, deadline, timerToken);
        throw makeTimeoutError();
    };
    const bool bounded = deadline > Clock::Duration::zero();
    if constexpr (std::is_void_v<T>) {
        if (bounded)
            co_await race(std::move(operation), std::move(timeout), token);
        else
            co_await operation(token);
    } else {
        if (bounded)
            co_return co_await race(std::move(operation), std::move(timeout), token);
        co_return co_await operation(token);
    }
}

}
