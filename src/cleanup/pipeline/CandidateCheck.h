#pragma once
// What becomes of one rewrite candidate of a section: cheap local checks in a
// fixed order, each able to settle the case, and only for a candidate that
// passes them all a verifier (the rewrite-check service raced against the
// model verifier for English text, else the model verifier alone).
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class LLMClient;

namespace LongTextProcessing {
// Section `section` (from 1); `source` has the replacements applied. With
// `stickyGate`, missing sticky words and a replaced list introduction reject
// the candidate before any verifier sees it. `text` of the result is the
// candidate whatever the outcome. Never throws: a verifier failure or a
// cancellation comes back as the attempt's status.
QCoro::Task<Attempt> checkCandidate(QString candidate, int section, QString source, CleanupContext ctx,
                                    std::optional<QString> preceding, CleanupOptions options,
                                    std::shared_ptr<const LLMClient> client, bool stickyGate);
}
