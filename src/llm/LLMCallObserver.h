#pragma once
// Told about every model call of a client wrapped for it (TimedLLMClient):
// the wrapper takes the call's start and end from the observer's own clock
// and hands it one sample per call. Calls run on any thread and at the same
// time, so both operations must be safe from any thread.
#include "core/time/PhaseInstant.h"
#include "llm/CallSample.h"

class LLMCallObserver {
public:
    virtual ~LLMCallObserver() = default;

    virtual PhaseInstant callInstant() = 0;
    virtual void record(const CallSample& sample) = 0;
};
