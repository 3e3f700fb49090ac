#pragma once
// The application run: what the program entry hands over to once the launch
// guard has settled that no command runs. The application object exists.
#include <QStringList>

namespace ApplicationMode {
// Starts the tray application and runs its event loop; the exit status.
int run(const QStringList& arguments);
}
