#include "onboarding/OnboardingMicrophoneEvidence.h"

#include <cmath>

void OnboardingMicrophoneEvidence::receive(float level, bool testing)
{
    if (!testing || !std::isfinite(level) || level < 0 || level > 1)
        return;
    if (level > audibleLevel) {
        ++m_audibleSamples;
        if (m_audibleSamples >= samplesNeeded)
            m_heardAudio = true;
    } else {
        m_audibleSamples = 0;
    }
}

void OnboardingMicrophoneEvidence::reset()
{
    m_audibleSamples = 0;
    m_heardAudio = false;
}
