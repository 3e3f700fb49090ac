#pragma once
// The light tier: one model call under the light prompt, then local checks
// that keep the speaker's own wording whenever the answer cannot stand. Two
// entries: a whole light-style section, and the light attempt that races a
// full rewrite.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/pipeline/SectionResult.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class LLMClient;

namespace LongTextProcessing {
// Section `index` (from 0) in light style. Throws only CancellationError.
QCoro::Task<SectionResult> cleanLightSection(int index, QString piece, CleanupContext ctx,
                                             std::optional<QString> preceding, CleanupOptions options,
                                             std::shared_ptr<const LLMClient> client);
// The light attempt of full-rewrite section `section` (from 1) on its
// source (replacements applied). A `budgetStarted` instant (clock uptime)
// counts the light deadline from then. Never throws.
QCoro::Task<Attempt> runLight(int section, QString source, CleanupContext ctx, std::optional<QString> preceding,
                              CleanupOptions options, std::shared_ptr<const LLMClient> client,
                              std::optional<Clock::Duration> budgetStarted);
}
