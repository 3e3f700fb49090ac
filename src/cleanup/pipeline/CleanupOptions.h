#pragma once
// The options of one sectioned cleanup, resolved once before the first
// section and handed by value to every section operation. Besides the
// resolved knobs it carries the run's clock and the call context of the
// section (its cancellation and capture hooks); a child task gets a copy
// with a cancellation of its own.
#include "cleanup/pipeline/LongTextTuning.h"
#include "core/time/Clock.h"
#include "llm/LLMCallContext.h"

#include <QStringList>

namespace LongTextProcessing {
struct CleanupOptions {
    // The client time limit of requests without a deadline.
    Clock::Duration timeout = std::chrono::seconds(15);
    bool skipVerifierWhenVerbatim = true;
    double guardThreshold = 0.35;
    // Per-call deadlines apply.
    bool interactive = false;
    Tuning tuning;
    // Dictionary terms and replacement targets handed to verifiers.
    QStringList vocabulary;
    bool hedge = false;
    int sectionCount = 0;

    Clock* clock = nullptr; // never null once resolved by the run
    LLMCallContext call;

    Clock& runClock() const;
    const CancellationToken& cancellation() const { return call.cancellation; }
    bool isCancelled() const { return call.cancellation.isCancelled(); }
    // A copy whose calls carry another cancellation (a child task's).
    CleanupOptions withCancellation(CancellationToken token) const
    {
        auto copy = *this;
        copy.call.cancellation = std::move(token);
        return copy;
    }
};
}
