#include "cleanup/pipeline/CleanupOptions.h"

#include "core/time/LiveClock.h"

namespace LongTextProcessing {

Clock& CleanupOptions::runClock() const
{
    return clock ? *clock : LiveClock::shared();
}

}
