#include "onboarding/OnboardingAttempt.h"

bool OnboardingAttempt::refresh(const Configuration& configuration, bool listenerRunning)
{
    const std::optional<Configuration> previous = m_configuration;
    if ((previous
         && (previous->microphone != configuration.microphone
             || previous->inputDeviceID != configuration.inputDeviceID))
        || !configuration.microphoneAllowed) {
        microphone.reset();
        practiceSucceeded = false;
    }
    bool withdraw = false;
    if (previous && previous->shortcut != configuration.shortcut) {
        practiceSucceeded = false;
        withdraw = true;
    } else if (!listenerRunning || !configuration.accessibilityAllowed) {
        practiceSucceeded = false;
        withdraw = true;
    }
    m_configuration = configuration;
    return withdraw;
}
