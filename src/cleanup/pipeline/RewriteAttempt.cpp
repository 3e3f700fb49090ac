#include "cleanup/pipeline/RewriteAttempt.h"

#include "cleanup/pipeline/AttemptFailure.h"
#include "cleanup/pipeline/CandidateCheck.h"
#include "cleanup/pipeline/LightSection.h"
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/RegisterFix.h"
#include "cleanup/pipeline/RepairRun.h"
#include "cleanup/pipeline/RewriteBudget.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/verification/VynRouting.h"
#include "llm/HedgedRequest.h"
#include "llm/LLMClient.h"

namespace LongTextProcessing {

namespace {

Repair skippedRepair(const QString& trigger, const QStringList& problems)
{
    Repair skipped = Repair::started(trigger, problems);
    skipped.status = QStringLiteral("skipped");
    skipped.reason = QStringLiteral("slow");
    return skipped;
}

}

QCoro::Task<Attempt> runRewrite(int section, QString source, CleanupContext ctx, std::optional<QString> preceding,
                                CleanupOptions options, std::shared_ptr<const LLMClient> client, QString hintSuffix)
{
    Clock& clock = options.runClock();
    const auto start = clock.uptime();
    const std::shared_ptr<const LLMClient> caller
        = options.tuning.firstRewriteClient ? options.tuning.firstRewriteClient : client;
    const std::optional<Clock::Duration> deadline = rewriteLimit(options, source);

    QString text;
    qint64 callMs = 0;
    std::optional<QString> hedge;
    try {
        const LLMRequest request{CleanupPrompt::system(ctx), CleanupPrompt::user(source, ctx) + hintSuffix,
                                 CleanupPrompt::maxTokens(source),
                                 deadline ? Durations::plus(*deadline, clientTimeoutMargin) : options.timeout};
        const auto delay = rewriteHedgeDelay(options);
        const LLMCallContext call = options.call.withLabel(QStringLiteral("rewrite s") + QString::number(section));
        auto bounded = withDeadline(
            clock, deadline,
            [&clock, &caller, &request, &call, delay](CancellationToken token) {
                return HedgedRequest::run(
                    clock, delay, call.withCancellation(std::move(token)),
                    [&caller, &request](LLMCallContext copy) { return caller->complete(request, std::move(copy)); });
            },
            options.cancellation());
        const auto reply = co_await bounded;
        // An answer that arrives after the section was cancelled is dropped.
        options.cancellation().throwIfCancelled();
        if (reply.winner)
            hedge = HedgedRequest::rawValue(*reply.winner);
        text = modelText(reply.value, source);
        callMs = LLMCallContext::elapsedMs(clock, start);
    } catch (...) {
        Attempt failed = failure(std::current_exception(), options.cancellation());
        failed.callMs = LLMCallContext::elapsedMs(clock, start);
        co_return failed;
    }

    const bool repairWanted = options.tuning.repair;
    auto checking = checkCandidate(text, section, source, ctx, preceding, options, client, repairWanted);
    Attempt checked = co_await checking;
    checked.callMs = callMs;
    checked.hedge = hedge;
    if (!repairWanted || checked.status != Status::rejected || !checked.problems || checked.problems->isEmpty())
        co_return checked;

    QStringList problems = *checked.problems;
    if (checked.reason == QStringLiteral("sticky:register")) {
        auto fixing = fixRegisterLocally(checked, section, source, ctx, preceding, options, client);
        const RegisterFix fix = co_await fixing;
        if (fix.resolved)
            co_return *fix.resolved;
        for (const auto& problem : fix.problems)
            if (!problems.contains(problem))
                problems.append(problem);
    }

    if (const auto limit = rewriteLimit(options, source); limit && !repairFits(*limit, clock.uptime() - start)) {
        const Repair skipped = skippedRepair(checked.reason, problems);
        if (checked.unverified) {
            // Nothing will fix the missing words in time: let a verifier judge
            // the candidate as it is.
            auto rechecking = checkCandidate(text, section, source, ctx, preceding, options, client, false);
            Attempt rechecked = co_await rechecking;
            rechecked.callMs = callMs;
            rechecked.hedge = hedge;
            rechecked.problems = std::nullopt;
            rechecked.repair = skipped;
            co_return rechecked;
        }
        checked.status = Status::rejected;
        checked.unverified = false;
        checked.repair = skipped;
        co_return checked;
    }

    checked.status = Status::rejected;
    auto repairing = runRepair(checked, problems, section, source, ctx, preceding, options, client, start);
    co_return co_await repairing;
}

const FullSectionOperations& fullSectionOperations()
{
    static const FullSectionOperations operations{&runRewrite, &runLight, &VynRouting::eligible};
    return operations;
}

}
