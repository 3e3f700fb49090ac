#pragma once
// One full-rewrite attempt at a section: the model call (hedged, under the
// rewrite deadline), the candidate checks, and for a candidate they refuse
// with fixable problems the local register fix or the one repair request,
// when the section's limit still has room for it. The attempt decides
// whether the section keeps the model's rewrite; a rewrite that failed its
// checks is never what it would type.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/pipeline/FullSection.h"
#include "cleanup/prompts/CleanupContext.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>

class LLMClient;

namespace LongTextProcessing {
// Section `section` (from 1); `source` has the replacements applied;
// `hintSuffix` is appended to the user message as it is. Only the rewrite
// call goes to the tuned first-rewrite client; checks and repair use
// `client`. Never throws: a failed, timed-out or cancelled call is an attempt
// with that status.
QCoro::Task<Attempt> runRewrite(int section, QString source, CleanupContext ctx, std::optional<QString> preceding,
                                CleanupOptions options, std::shared_ptr<const LLMClient> client, QString hintSuffix);

// The operations a full-rewrite section runs in the product: this rewrite
// attempt, the light attempt and the edit router's eligibility rule.
const FullSectionOperations& fullSectionOperations();
}
