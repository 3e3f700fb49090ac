#pragma once
// The command-line entry the program entry calls after the launch guard.
#include <QStringList>

namespace CLI {
// Runs the command named by element 1 through the shared dispatcher. Returns
// false when there is none or no runner handles it, true when it ran and the
// process may end with status 0; a command that ends with another status
// ends the process itself.
bool run(const QStringList& arguments);
}
