#pragma once
// The verdict on a full-rewrite candidate: the model verifier request
// (deadline, hedged duplicate, one retry after a provider error) and its
// race against the rewrite-check service, whichever settles first.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/verification/RewriteVerification.h"
#include "llm/HedgedRequest.h"

#include <QCoro/QCoroTask>
#include <memory>
#include <optional>
#include <utility>

class LLMClient;
class VynDeciding;

namespace LongTextProcessing {
using VerdictAndWinner = std::pair<RewriteVerification::Verdict, std::optional<HedgedRequest::Winner>>;

// False for an empty or unchanged rewrite and for one a basic check fails:
// the local checks decide those without a request.
bool verificationNeedsRequest(const QString& raw, const QString& rewritten);

// The model verifier for section `section` (from 1). Throws the verifier's
// error after at most one retry.
QCoro::Task<VerdictAndWinner> requestVerdict(int section, QString source, QString cleaned, CleanupOptions options,
                                             std::shared_ptr<const LLMClient> client);

// Races the rewrite-check service against the model verifier and writes
// the outcome into `attempt`. The loser is cancelled and awaited before the
// result is returned. Never throws.
QCoro::Task<Attempt> verifyConcurrently(Attempt attempt, int section, QString source, QString cleaned,
                                        std::shared_ptr<VynDeciding> vyn, CleanupOptions options,
                                        std::shared_ptr<const LLMClient> client);
}
