#pragma once
// Waiting on the clock seam.
#include "core/async/CancellationToken.h"
#include "core/time/Clock.h"

#include <QCoro/QCoroTask>

namespace Async {
// Suspends for `duration` of `clock`'s time. Throws CancellationError as soon
// as `token` is cancelled (or at once if it already is); the pending timer is
// then cancelled too. Must run on a thread with an event loop.
QCoro::Task<void> sleep(Clock& clock, Clock::Duration duration, CancellationToken token = {});
}
