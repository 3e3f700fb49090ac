#include "controller/timing/HiddenCallRecorder.h"

#include "controller/timing/DictationPhaseTrace.h"
#include "controller/timing/PhaseSleepEpoch.h"
#include "controller/timing/SystemPhaseClock.h"

HiddenCallRecorder::HiddenCallRecorder(std::weak_ptr<DictationPhaseTrace> trace)
    : m_trace(std::move(trace))
{
}

PhaseInstant HiddenCallRecorder::callInstant()
{
    if (const auto trace = m_trace.lock())
        return trace->callInstant();
    return SystemPhaseClock::shared().instant(&PhaseSleepEpoch::current);
}

void HiddenCallRecorder::record(const CallSample& sample)
{
    if (const auto trace = m_trace.lock())
        trace->recordHidden(sample);
}
