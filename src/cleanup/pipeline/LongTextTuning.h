#pragma once
// The knobs of one sectioned cleanup. Callers (the cleanup entry, the
// command-line tools, suites and benchmarks) pass one value; an optional
// knob left unset lets the settings or a built-in rule decide.
#include "core/time/Clock.h"
#include "layout/LayoutIntentResult.h"

#include <algorithm>
#include <chrono>
#include <memory>
#include <optional>

class LLMCallObserver;
class LLMClient;
class VynDeciding;

namespace LongTextProcessing {
struct Tuning {
    // The full-rewrite request goes here instead of to the section's client;
    // checks, verifier and repair keep the section's client.
    std::shared_ptr<const LLMClient> firstRewriteClient;
    std::optional<bool> interactive;
    std::optional<Clock::Duration> rewriteDeadline;
    std::optional<Clock::Duration> lightDeadline;
    std::optional<Clock::Duration> verifierDeadline;
    bool lightFallback = true;
    Clock::Duration lightFallbackDelay{0};
    std::optional<bool> skipVerifierWhenVerbatim;
    std::optional<double> guardThreshold;
    bool paragraphs = true;
    std::shared_ptr<VynDeciding> vyn;
    bool vynRouting = true;
    std::optional<bool> hedging;
    std::optional<Clock::Duration> rewriteHedgeDelay;
    std::optional<Clock::Duration> lightHedgeDelay;
    std::optional<Clock::Duration> verifierHedgeDelay;
    bool repair = true;
    std::optional<Clock::Duration> repairDeadline;
    std::optional<LayoutIntent::Result> layoutIntent;
    bool layoutFixer = true;
    bool layoutHint = false;
    bool numberedNearVerbatim = false;
    // Every model call of the run is timed and reported here.
    std::shared_ptr<LLMCallObserver> callObserver;

    // The account service answers slower than a provider: every unset call
    // deadline becomes the larger of `timeout` and 15 s.
    Tuning forAccountService(Clock::Duration timeout) const
    {
        Tuning copy = *this;
        const Clock::Duration deadline = std::max<Clock::Duration>(timeout, std::chrono::seconds(15));
        for (auto* knob : {&copy.rewriteDeadline, &copy.lightDeadline, &copy.verifierDeadline})
            if (!*knob)
                *knob = deadline;
        return copy;
    }
};
}
