#pragma once
// How a failed model call becomes an attempt, and which failures deserve
// one more try.
#include "cleanup/pipeline/Attempt.h"
#include "core/async/CancellationToken.h"

#include <exception>

namespace LongTextProcessing {
// Cancelled (empty reason) for a cancellation; failed with "timeout" for a
// passed deadline; failed with "provider-error" for everything else. The
// error's user text goes into `error`. Never fails.
Attempt failure(std::exception_ptr error, const CancellationToken& token);
// False for cancellations, transport time-outs and passed deadlines.
bool isRetryableProviderError(std::exception_ptr error, const CancellationToken& token);
// The text a report or result shows for an error.
QString describe(std::exception_ptr error);
bool isCancellation(std::exception_ptr error, const CancellationToken& token);
}
