#pragma once
// A section in full-rewrite style: the rewrite attempt races a light
// attempt (started after a delay, or at once when the rewrite fails early)
// and, for eligible English sections, the edit router's question whether
// the section needs editing at all. An accepted rewrite always wins; the
// light text stands only for a rejected or failed rewrite; the router can
// keep the section local. Every child is cancelled and awaited before the
// section's result is built.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/pipeline/SectionResult.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QCoro/QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class LLMClient;

namespace LongTextProcessing {
// The operations a full section runs, named so tests can script them.
struct FullSectionOperations {
    // The rewrite attempt of section `section` (from 1); never throws.
    std::function<QCoro::Task<Attempt>(int section, QString source, CleanupContext ctx,
                                       std::optional<QString> preceding, CleanupOptions options,
                                       std::shared_ptr<const LLMClient> client, QString hintSuffix)>
        rewrite;
    // The light attempt; never throws.
    std::function<QCoro::Task<Attempt>(
        int section, QString source, CleanupContext ctx, std::optional<QString> preceding, CleanupOptions options,
        std::shared_ptr<const LLMClient> client, std::optional<Clock::Duration> budgetStarted)>
        light;
    // Whether the edit router may be asked about this section.
    std::function<bool(const QString& source, const CleanupContext& ctx)> routable;
};

// Section `index` (from 0). Throws only CancellationError.
QCoro::Task<SectionResult> cleanFullSection(int index, QString piece, CleanupContext ctx,
                                            std::optional<QString> preceding, CleanupOptions options,
                                            std::shared_ptr<const LLMClient> client,
                                            const FullSectionOperations& operations);
}
