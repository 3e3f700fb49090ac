#pragma once
// The hardware input counters as correction learning reads them.
#include "insertion/LearnerCounters.h"
#include "platform/InputActivity.h"

namespace LearnerHID {
LearnerCounters counters(InputActivity& input);
LearnerCounters fromEventCounters(const InputActivity::Counters& perType);
}
