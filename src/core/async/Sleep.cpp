#include "core/async/Sleep.h"

#include "core/async/Continuation.h"
#include "core/async/WakeOnCancel.h"

namespace Async {

QCoro::Task<void> sleep(Clock& clock, Clock::Duration duration, CancellationToken token)
{
    token.throwIfCancelled();
    Continuation<void> wake;
    auto timer = clock.schedule(duration, [r = wake.resumer()] { r.resume(); });
    auto registration = wakeOnCancel(token, wake.resumer());
    try {
        co_await wake;
    } catch (...) {
        timer.cancel();
        throw;
    }
}

}
