#include "overlay/model/OverlayCounters.h"

namespace OverlayCounters {

Tallies& counters()
{
    static Tallies tallies;
    return tallies;
}

bool noteBody()
{
    ++counters().bodyEvaluations;
    return true;
}

Instant phase(const QString& name, Instant start)
{
    const Instant end = now();
    counters().fitPhaseMs[name] += std::chrono::duration<double, std::milli>(end - start).count();
    return end;
}

}
