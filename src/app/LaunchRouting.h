#pragma once
// Which window, if any, opens when the application has started.
#include "app/AppLaunchOptions.h"
#include "navigation/SettingsTab.h"

#include <optional>

struct LaunchWindow {
    enum class Kind { none, onboarding, mainWindow };
    Kind kind = Kind::none;
    SettingsTab tab = SettingsTab::home; // mainWindow only

    bool operator==(const LaunchWindow&) const = default;
};

namespace LaunchRouting {
struct Facts {
    bool hasCompletedSetup = false;
    bool accessibilityGranted = false;
    bool microphoneAuthorized = false;
    bool hasAnyKeys = false;
};

// The first matching rule decides: a UI test opens the dictation settings,
// "--show" names the window (a value that names no tab opens home), setup
// not completed opens onboarding (not when simulating or mocking), nothing
// when dictation can work or in the simulation and mock modes, else the
// setup page.
LaunchWindow decide(const AppLaunchOptions& options, const Facts& facts);
}
