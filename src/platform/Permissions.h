#pragma once
// The grants dictation needs from the system, in one place: the microphone
// (to record), accessibility (to read and write other applications' text
// fields) and input monitoring (to listen to the keyboard); how to ask for
// each and how to open the desktop's settings page for it. Linux has no
// per-application grants: the microphone counts as authorised when an input
// device exists, accessibility as trusted when the session's accessibility
// bus answers and accessibility is switched on, and input monitoring is
// always granted on X11. Every member reads the system's state at each call.
#include "platform/AudioInputSystem.h"

#include <QString>
#include <functional>
#include <optional>

namespace Permissions {

using MicrophoneStatus = AudioInputSystem::MicrophoneStatus;

// The settings pages the application opens.
enum class Pane { accessibility, inputMonitoring, microphone, keyboard, loginItems, region };

bool accessibilityGranted();
// Switches the session's accessibility on; the answer is not used.
void requestAccessibility();
bool inputMonitoringGranted();
// Nothing to ask for on X11; returns at once.
void requestInputMonitoring();
MicrophoneStatus microphoneStatus();
// Calls `completion` on the main queue with whether recording is possible.
void requestMicrophone(std::function<void(bool granted)> completion);
// Opens the desktop's own settings page for the pane where the desktop has
// one; does nothing otherwise.
void open(Pane pane);
// The system's choice for what the fn (globe) key does; PC keyboards have no
// such setting, so it is always absent.
std::optional<int> systemFnAction();

// What the members reach outside, replaceable in tests.
struct System {
    std::function<bool()> accessibilityGranted;
    std::function<void()> requestAccessibility;
    std::function<MicrophoneStatus()> microphoneStatus;
    std::function<void(Pane)> open;

    static System live();
};
void resetForTests();
void resetForTests(System replacement);

}
