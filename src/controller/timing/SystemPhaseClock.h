#pragma once
// The kernel's clocks: CLOCK_MONOTONIC, which stops during suspend and is the
// time base of the live Clock (and so of the key events the trigger monitor
// stamps), and CLOCK_BOOTTIME, which counts the suspend. No state; safe from
// any thread.
#include "controller/timing/PhaseClock.h"

class SystemPhaseClock final : public PhaseClock {
public:
    static SystemPhaseClock& shared();

    std::uint64_t uptimeNanos() const override;
    std::uint64_t continuousNanos() const override;
};
