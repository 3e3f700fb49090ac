#pragma once
// Turns a shell tab and an optional scroll anchor into a main-window place.
#include "navigation/PortalDestination.h"
#include "navigation/SettingsTab.h"

namespace PortalRoute {
// Page tabs ignore the anchor; for the settings tabs the translation anchor
// wins, the advanced tab opens the connection settings, the rest the
// dictation section (any other anchor is dropped).
PortalDestination destination(SettingsTab tab, const std::optional<QString>& anchor);
}
