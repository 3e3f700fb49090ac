#pragma once
// The one entry of cleanup: a request either takes the fast path (local
// cleanup only, when the text is short or already clean) or goes through
// the sectioned model cleanup; both end with the same post-passes and the
// user's replacements last, so no pass alters a replacement's written form.
#include "cleanup/pipeline/CleanupOutcome.h"
#include "cleanup/pipeline/CleanupSnapshotIdentity.h"
#include "cleanup/pipeline/LongTextCleanup.h"
#include "cleanup/prompts/CleanupContext.h"
#include "product/DictationMode.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

class LLMClient;
class Settings;
class VynDeciding;

namespace CleanupPipeline {
struct Request {
    QString raw;
    DictationMode mode = DictationMode::clean;
    // The user's saved style for rewrite mode; empty when there is none.
    QString rewritePromptOverride;
    std::optional<QString> precedingText;
    std::optional<QString> bundleID;
    bool continuesSentence = false;
    bool allowFastPath = true;
    // Replaces the settings' dictionary terms when present.
    std::optional<QStringList> vocabulary;
    // The settings' fingerprint when the request was prepared, for early
    // cleanup to compare; `run` does not read it.
    std::optional<SnapshotIdentity> snapshotIdentity;
};

// A rewrite-mode transcript of at most this many estimated tokens may take
// the fast path.
inline constexpr double rewriteFastPathTokenLimit = 15.0;

// Reads the settings at the moment of the call.
CleanupContext context(const Request& request, const Settings& settings);
// The fast-path reason, or nothing when the request needs the model.
std::optional<QString> fastPath(const Request& request, const Settings& settings);
// "layout-intent" for a short rewrite sent to the model only for its layout.
std::optional<QString> layoutRoute(const Request& request, const Settings& settings);

// Cleans one request. `vyn` is the rewrite-check service for rewrite mode.
// Throws what the sectioned run throws (CancellationError); model failures
// it absorbed arrive in the outcome's lastError.
QCoro::Task<Outcome> run(Request request, const Settings& settings, std::shared_ptr<const LLMClient> client,
                         LongTextProcessing::Tuning tuning = {}, std::shared_ptr<VynDeciding> vyn = {},
                         LongTextProcessing::InspectSection inspectSection = {},
                         LongTextProcessing::Progress progress = {},
                         LongTextProcessing::RunEnvironment environment = {});
}
