#pragma once
// The call observer of a dictation's early cleanup work done while the user
// still speaks: it records every sample on its trace marked hidden, so the
// summary counts that work apart from the release path's calls. It reaches the
// trace only through a weak reference; once the trace is gone, samples are
// dropped and instants come from the system clock.
#include "llm/LLMCallObserver.h"

#include <memory>

class DictationPhaseTrace;

class HiddenCallRecorder final : public LLMCallObserver {
public:
    explicit HiddenCallRecorder(std::weak_ptr<DictationPhaseTrace> trace);

    PhaseInstant callInstant() override;
    void record(const CallSample& sample) override;

private:
    std::weak_ptr<DictationPhaseTrace> m_trace;
};
