#pragma once
// Millisecond clocks of correction learning: one that keeps counting while
// the machine sleeps (CLOCK_BOOTTIME) and one that stops (CLOCK_MONOTONIC).
#include <QtGlobal>

namespace LearnerSystemTime {
quint64 nowMs();
quint64 uptimeMs();
}
