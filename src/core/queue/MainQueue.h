#pragma once
// The Qt main thread's event loop as a queue. Everything the user sees and
// every observable object lives here.
#include "core/time/TimerHandle.h"

#include <chrono>
#include <functional>

namespace MainQueue {
void async(std::function<void()> work);
// Delayed work on the main queue from any thread: the live clock's schedule,
// started on the main thread's loop.
TimerHandle after(std::chrono::milliseconds delay, std::function<void()> work);
bool isCurrent();
}
