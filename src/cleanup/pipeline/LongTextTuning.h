#pragma once
// The knobs of one sectioned cleanup. Callers (the cleanup entry, the
// command-line tools, suites and benchmarks) pass one value; an optional
// knob left unset lets the settings or a built-in rule decide. Durations are
// seconds.
#include "layout/LayoutIntentResult.h"

#include <algorithm>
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
    std::optional<double> rewriteDeadline;
    std::optional<double> lightDeadline;
    std::optional<double> verifierDeadline;
    bool lightFallback = true;
    double lightFallbackDelay = 0;
    std::optional<bool> skipVerifierWhenVerbatim;
    std::optional<double> guardThreshold;
    bool paragraphs = true;
    std::shared_ptr<VynDeciding> vyn;
    bool vynRouting = true;
    std::optional<bool> hedging;
    std::optional<double> rewriteHedgeDelay;
    std::optional<double> lightHedgeDelay;
    std::optional<double> verifierHedgeDelay;
    bool repair = true;
    std::optional<double> repairDeadline;
    std::optional<LayoutIntent::Result> layoutIntent;
    bool layoutFixer = true;
    bool layoutHint = false;
    bool numberedNearVerbatim = false;
    // Every model call of the run is timed and reported here.
    std::shared_ptr<LLMCallObserver> callObserver;

    // The account service answers slower than a provider: every unset call
    // deadline becomes the larger of `timeout` and 15 s.
    Tuning forAccountService(double timeout) const
    {
        Tuning copy = *this;
        const double deadline = std::max(timeout, 15.0);
        for (auto* knob : {&copy.rewriteDeadline, &copy.lightDeadline, &copy.verifierDeadline})
            if (!*knob)
                *knob = deadline;
        return copy;
    }
};
}
