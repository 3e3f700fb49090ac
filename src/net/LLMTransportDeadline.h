#pragma once
// The hard deadline of a model transport operation: a deadline that is not a
// positive finite number fails at once, and a passed deadline cancels the
// operation and ends with LLMTransportError::timedOut() once it has stopped.
#include "core/async/HardDeadline.h"
#include "net/LLMTransportError.h"

template <typename F, typename T = Async::detail::OperationValue<F>>
QCoro::Task<T> withLLMTransportDeadline(Clock& clock, std::chrono::duration<double> deadline, F operation,
                                        CancellationToken token = {})
{
    return Async::withHardDeadline(
        clock, deadline, std::move(operation), [] { return LLMTransportError::timedOut(); }, std::move(token));
}
