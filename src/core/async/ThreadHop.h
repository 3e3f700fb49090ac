#pragma once
// Hands a function to another thread's event loop. Coroutines resume only on
// the thread that started them, so wake-ups that arrive elsewhere (a
// cancellation from the main thread, a result from a serial queue) hop back
// through here.
#include <functional>

class QThread;

namespace ThreadHop {
// Runs `work` on `thread`'s event loop, after what is already queued there.
// A thread without an event loop cannot be reached; the work then runs at once
// on the caller's thread (and a warning is logged) rather than being lost.
void post(QThread* thread, std::function<void()> work);
// Runs `work` at once when already on `thread`, otherwise posts it.
void runOn(QThread* thread, std::function<void()> work);
}
