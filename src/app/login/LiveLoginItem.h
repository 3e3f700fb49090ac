#pragma once
// The running executable's login item and the initial policy applied to it
// with this build's facts: its autostart entry in the user's folder, whether
// it runs from an installed location, and whether this is a real launch.
#include "app/login/LaunchAtLogin.h"

#include <memory>

namespace LiveLoginItem {

std::unique_ptr<LoginItem> make();
// Once at the end of launching; `realApp` is false in the simulation, mock
// and UI-test modes.
LaunchAtLogin::InitializationResult applyInitialPolicy(const LaunchAtLogin::StartupSnapshot& snapshot, bool realApp);

}
