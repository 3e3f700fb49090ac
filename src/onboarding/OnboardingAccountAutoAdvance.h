#pragma once
// Moves the walkthrough past its account step a short pause after a fresh
// sign-in on that step. Every sign-in change and every cancel moves a token
// on, so a scheduled advance runs only if nothing happened since: a
// sign-out, a second sign-in, leaving the step or a cancel each make it a
// no-op, and of two sign-ins in a row only the newest advances, once.
// Main thread only.
#include "core/shared/LifetimeGuard.h"
#include "core/time/Clock.h"

#include <functional>

class OnboardingAccountAutoAdvance {
public:
    static constexpr Clock::Duration defaultDelay = std::chrono::milliseconds(1200);

    // `clock` null: the live clock (the work runs on the main queue).
    explicit OnboardingAccountAutoAdvance(Clock* clock = nullptr, Clock::Duration delay = defaultDelay);

    Clock::Duration delay() const { return m_delay; }
    int token() const { return m_token; }
    bool isPending() const { return m_isPending; }

    void signInChanged(bool wasSignedIn, bool isSignedIn, bool onAccountStep, std::function<void()> advance);
    void cancel();

private:
    Clock& m_clock;
    Clock::Duration m_delay;
    int m_token = 0;
    bool m_isPending = false;
    LifetimeGuard m_guard;
};
