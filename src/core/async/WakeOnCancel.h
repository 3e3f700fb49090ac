#pragma once
// Fails a waiting continuation with CancellationError when a token is
// cancelled. The token's callback may run on any thread; the waiter is woken
// on the thread that called wakeOnCancel, never inside the canceller's call.
#include "core/async/CancellationToken.h"
#include "core/async/Continuation.h"

namespace Async {
[[nodiscard]] CancellationRegistration wakeOnCancel(const CancellationToken& token, Continuation<void>::Resumer waiter);
}
