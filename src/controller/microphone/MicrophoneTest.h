#pragma once
// The microphone check of the onboarding and the dictation settings: while it
// runs, the input level is published and nothing is recorded, sent or kept.
// It uses the dictation's own audio capture, after making sure the
// microphone may be used. Main thread; the capture's level reports hop to the
// main queue before they touch the level.
#include "core/shared/LifetimeGuard.h"
#include "platform/Permissions.h"

#include <QString>
#include <functional>
#include <optional>

class AudioCapture;

class MicrophoneTest {
public:
    struct Hooks {
        std::function<bool()> mayStart; // idle, and not a UI-test run
        std::function<Permissions::MicrophoneStatus()> access;
        // Asks the user; the answer arrives on the main queue.
        std::function<void(std::function<void(bool granted)>)> requestAccess;
        std::function<void()> openMicrophoneSettings;
        std::function<bool()> prefersBuiltInMic;
        // The published values changed (testing, level).
        std::function<void()> changed;
        // The test could not start or stopped on an error: the user text.
        std::function<void(const QString&)> failed;
    };

    static constexpr double sampleRate = 16000;

    MicrophoneTest(AudioCapture& capture, Hooks hooks);

    void start();
    void stop();

    bool testing() const { return m_testing; }
    float level() const { return m_level; }

private:
    AudioCapture& m_capture;
    Hooks m_hooks;
    bool m_testing = false;
    float m_level = 0;
    LifetimeGuard m_lifetime;
};
