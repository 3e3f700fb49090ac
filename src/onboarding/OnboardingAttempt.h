#pragma once
// The walkthrough's proof that dictation works on this machine: the heard
// microphone and the practice dictation. Each status refresh hands it the
// machine's current configuration; whatever that no longer supports is
// dropped (another microphone or device, a withdrawn permission), and a
// changed trigger key, withdrawn accessibility or a stopped key listener
// ask the caller to withdraw the verified shortcut too. Restoring a
// permission never restores evidence dropped earlier.
#include "onboarding/OnboardingMicrophoneEvidence.h"

#include <QString>
#include <cstdint>
#include <optional>

class OnboardingAttempt {
public:
    struct Configuration {
        // The microphone preference's raw value.
        QString microphone;
        // The device that preference resolves to; none when it cannot.
        std::optional<uint32_t> inputDeviceID;
        // The trigger key's raw value.
        QString shortcut;
        bool microphoneAllowed = false;
        bool accessibilityAllowed = false;

        bool operator==(const Configuration&) const = default;
    };

    OnboardingMicrophoneEvidence microphone;
    bool practiceSucceeded = false;

    // True when the verified shortcut must be withdrawn.
    bool refresh(const Configuration& configuration, bool listenerRunning);
    bool canFinish(bool permissionsReady, bool shortcutReady) const
    {
        return permissionsReady && shortcutReady && microphone.heardAudio() && practiceSucceeded;
    }
    const std::optional<Configuration>& configuration() const { return m_configuration; }

private:
    std::optional<Configuration> m_configuration;
};
