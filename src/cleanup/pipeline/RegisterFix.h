#pragma once
// A French rewrite refused only because it added "ne" to negations the
// speaker said without it: take those additions out locally and check the
// corrected text again, so a cure costs one verification instead of a repair
// request and its verification.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>
#include <optional>

class LLMClient;

namespace LongTextProcessing {
struct RegisterFix {
    // The attempt as settled here (accepted with a "local" repair, or
    // cancelled); absent when a repair must still decide.
    std::optional<Attempt> resolved;
    // Problem lines the re-check found, for the repair.
    QStringList problems;
};

// `rejected` carries the rewrite's text, reason, call time and hedge. Never
// throws.
QCoro::Task<RegisterFix> fixRegisterLocally(Attempt rejected, int section, QString source, CleanupContext ctx,
                                            std::optional<QString> preceding, CleanupOptions options,
                                            std::shared_ptr<const LLMClient> client);
}
