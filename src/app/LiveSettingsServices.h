#pragma once
// What the settings dialog reaches in the running application: the login
// item, the updater and its state, the installed-copies notice, the desktop's
// settings pages and the sound preview.
#include "hub/settings/SettingsServices.h"
#include "hub/window/UpdaterSnapshot.h"

class DictationController;
class Settings;

namespace LiveSettingsServices {

SettingsServices make(Settings& settings, DictationController* controller);
// The shared updater's state now.
UpdaterSnapshot updaterSnapshot();

}
