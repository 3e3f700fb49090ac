#pragma once
// The product's rule for where the process log goes: a UI-test run logs into
// its private storage root, a fixture run into its fixture folder, any run can
// name a folder through the test-audio hook's variable, and everything else
// uses the user's log folder.
#include "core/log/LogPlace.h"

namespace LogPlacement {
LogPlace resolve();
}
