#pragma once
// Clean and rewrite mode: the transcript is cleaned by the language model,
// taking the early cleanup's result when the work done while the user spoke
// fits the final request, otherwise running the whole cleanup pipeline. A
// failed run falls back to local cleanup (no word removed in clean mode, the
// local full-rewrite fallback in rewrite mode) and reports the failure, so
// the recording is kept for a retry.
#include "cleanup/early/PhaseOverlapDecision.h"
#include "cleanup/pipeline/CleanupPipeline.h"
#include "controller/processing/TranscriptRoute.h"
#include "controller/timing/PhaseRoute.h"
#include "core/async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QSet>
#include <functional>
#include <memory>

class Clock;
class EarlyCleanupCoordinator;
class LLMCallObserver;
class LLMClient;
class Settings;
class VynDeciding;

namespace ModelCleanupRoute {
struct Input {
    QString raw;
    DictationMode mode = DictationMode::clean;
    QString rewritePromptOverride;
    std::optional<QString> precedingText;
    std::optional<QString> bundleID;
    std::optional<qint32> processIdentifier;
    // Processes that still had a dictation finishing when this one began.
    QSet<qint32> finishingAppsAtStart;
    std::optional<QStringList> vocabulary;
    std::shared_ptr<VynDeciding> vyn;
    bool cjkSpacing = true;
    // Null: the pipeline finds its own client.
    std::shared_ptr<const LLMClient> client;
    std::shared_ptr<LLMCallObserver> callObserver;
    // The pipeline's clock; null: the live one.
    Clock* clock = nullptr;
    // The dictation's own early cleanup, when it has one.
    std::shared_ptr<EarlyCleanupCoordinator> early;
    // Section progress; may be called off the main thread.
    LongTextProcessing::Progress progress;
    // Sees every outcome the route accepts, never a failed run.
    std::function<void(const CleanupPipeline::Outcome&)> outcomeObserver;
    // Marks on the dictation's phase trace around the early-cleanup hand-over.
    std::function<void()> overlapStarted;
    std::function<void(const PhaseOverlapDecision&)> overlapEnded;
};

struct Result {
    TranscriptRoutes::Text text; // before the user's replacements
    PhaseRoute route = PhaseRoute::light;
    std::optional<bool> formerlyFast;
    std::optional<bool> vynExcluded;
};

// The request both the early cleanup and the pipeline get. The preceding
// text is left out (with a log line) when the target's application still
// had an earlier dictation finishing at key-down: that text may change.
CleanupPipeline::Request request(const Input& input, const Settings& settings);
// How an accepted outcome is traced.
Result traced(const CleanupPipeline::Outcome& outcome, DictationMode mode, bool hasVyn);

// Nothing when the run no longer owns its dictation after an await.
QCoro::Task<std::optional<Result>> run(Input input, const Settings& settings, std::function<bool()> owned,
                                       CancellationToken token);
}
