#pragma once
// The connection settings and key fields over the running application's
// pieces: the shared account and hosted service, the process's key store and
// provider check, the controller's reconnect, and one entry per key field in
// the process-wide set of unsaved edits. The onboarding card and the settings
// page build their connection settings from it.
#include "hub/settings/connection/ConnectionServices.h"
#include "hub/settings/keys/KeyFieldServices.h"

class DictationController;
class Settings;

namespace LiveConnectionServices {

ConnectionServices make(Settings& settings, DictationController* controller);
// A key field's services; the returned value owns the field's unsaved-edit entry.
KeyFieldServices keyFieldServices(Settings& settings, DictationController* controller);

}
