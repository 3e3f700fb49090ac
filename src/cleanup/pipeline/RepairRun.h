#pragma once
// The one repair request of a rejected full rewrite: the transcript, the
// rejected rewrite and the problem lines go to the model under the repair
// prompt; the repaired text is judged (unchanged, defective, or checked again)
// and only a repair whose text passes its checks is ever delivered. A
// candidate no verifier has seen yet is checked as it is while the repair
// runs, and that check stands when the repair does not succeed.
#include "cleanup/pipeline/Attempt.h"
#include "cleanup/pipeline/CleanupOptions.h"
#include "cleanup/prompts/CleanupContext.h"
#include "core/time/Clock.h"

#include <QCoro/QCoroTask>
#include <QStringList>
#include <memory>
#include <optional>

class LLMClient;

namespace LongTextProcessing {
// `rejected` is the refused attempt (its text is the candidate);
// `rewriteStarted` the clock uptime when the rewrite began, from which the
// repair's deadline counts. The result always carries the repair record, and
// its text stays the candidate (the repaired text is delivered through the
// record). Writes one log line on every way out. Never throws.
QCoro::Task<Attempt> runRepair(Attempt rejected, QStringList problems, int section, QString source, CleanupContext ctx,
                               std::optional<QString> preceding, CleanupOptions options,
                               std::shared_ptr<const LLMClient> client, Clock::Duration rewriteStarted);

// The log line of a finished repair of section `section` (from 1).
QString repairLine(int section, const Repair& repair);
}
