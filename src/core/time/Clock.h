#pragma once
// The seam through which time is read and waited for. Product code that must
// be testable without real waiting takes a Clock; tests pass a VirtualClock.
#include "core/time/TimerHandle.h"

#include <chrono>
#include <functional>

class QDateTime;

class Clock {
public:
    using Duration = std::chrono::nanoseconds;

    virtual ~Clock();

    // Time since an arbitrary origin that does not advance while the machine
    // is suspended (CLOCK_MONOTONIC). For measuring work.
    virtual Duration uptime() const = 0;
    // Like uptime, but keeps counting while the machine is suspended
    // (CLOCK_BOOTTIME). For "how long ago" across sleep.
    virtual Duration bootTime() const = 0;
    // Wall-clock time; may jump when the user or NTP changes it.
    virtual QDateTime wallTime() const = 0;

    // Runs `work` on the calling thread's event loop once `delay` of this
    // clock's uptime has passed, unless the handle is cancelled first. The
    // calling thread must run an event loop (the main queue or a SerialQueue).
    virtual TimerHandle schedule(Duration delay, std::function<void()> work) = 0;
};
