#pragma once
// A second look at the model verifier's objection to a rewrite before it
// stands: an objection to words the speaker corrected away aloud, or to words
// the rewrite in fact still holds, is overruled; otherwise the objection is
// turned into the one problem line a repair can address, when it can be.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QString>

namespace LongTextProcessing {
// Updates `attempt` (rejected by the model verifier with `reply`): accepts it
// with a "verifier:" reason, or sets or clears its problems. Never fails.
void reviewObjection(Attempt& attempt, const QString& reply, const QString& source, const QString& cleaned,
                     const CleanupContext& ctx, const CleanupOptions& options);
}
