#pragma once
// Dictation history. So far only its folder: the application's data folder,
// under which the history file and the learned-terms folder live.
#include <QString>

namespace History {
// The UI-test storage root in a UI-test run, otherwise the support folder
// "Vorlentic". It is the folder the key store lives in, so one rule names
// it (Keychain::directory, cached there and reset with it).
QString directory();
}
