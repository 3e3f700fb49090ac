#pragma once
// What one cleanup request produced: the text to type and how it came
// about.
#include "cleanup/pipeline/CleanupResult.h"

#include <QString>
#include <optional>

namespace CleanupPipeline {
struct Outcome {
    QString text;
    bool usedLLM = false;
    // The fast-path reason, or the tier note of the sectioned path.
    QString note;
    bool fastPath = false;
    std::optional<QString> lastError;
    std::optional<LongTextProcessing::CleanupResult> result;
    // "layout-intent" when a short rewrite went to the model only for its layout.
    std::optional<QString> route;
    // Space-separated layout labels of the sectioned run.
    std::optional<QString> layout;

    // The text is a local fallback made after a model failure.
    bool requiresRecovery() const { return lastError.has_value(); }
};
}
