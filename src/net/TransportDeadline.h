#pragma once
// The hard deadline of a model transport operation: a deadline that is not a
// positive finite number fails at once, and a passed deadline cancels the
// operation and ends with NetworkError(NetworkError::Kind::timedOut) once it has stopped.
#include "core/async/HardDeadline.h"
#include "net/NetworkError.h"

template <typename F, typename T = Async::detail::OperationValue<F>>
QCoro::Task<T> withTransportDeadline(Clock& clock, std::chrono::duration<double> deadline, F operation,
                                     CancellationToken token = {})
{
    return Async::withHardDeadline(
        clock, deadline, std::move(operation), [] { return NetworkError(NetworkError::Kind::timedOut); },
        std::move(token));
}
