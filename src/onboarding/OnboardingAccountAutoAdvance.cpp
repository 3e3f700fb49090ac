#include "onboarding/OnboardingAccountAutoAdvance.h"

#include "core/time/LiveClock.h"

OnboardingAccountAutoAdvance::OnboardingAccountAutoAdvance(Clock* clock, Clock::Duration delay)
    : m_clock(clock ? *clock : LiveClock::shared())
    , m_delay(delay)
{
}

void OnboardingAccountAutoAdvance::signInChanged(bool wasSignedIn, bool isSignedIn, bool onAccountStep,
                                                 std::function<void()> advance)
{
    ++m_token;
    if (!(isSignedIn && !wasSignedIn && onAccountStep)) {
        m_isPending = false;
        return;
    }
    m_isPending = true;
    m_clock.schedule(m_delay, [this, watcher = m_guard.watch(), token = m_token, advance = std::move(advance)] {
        if (!watcher.alive() || m_token != token || !m_isPending)
            return;
        m_isPending = false;
        advance();
    });
}

void OnboardingAccountAutoAdvance::cancel()
{
    ++m_token;
    m_isPending = false;
}
