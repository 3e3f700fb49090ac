#pragma once
// Real time: the kernel's clocks and Qt timers.
#include "core/time/Clock.h"

class LiveClock final : public Clock {
public:
    static LiveClock& shared();

    Duration uptime() const override;
    Duration bootTime() const override;
    QDateTime wallTime() const override;
    TimerHandle schedule(Duration delay, std::function<void()> work) override;
};
