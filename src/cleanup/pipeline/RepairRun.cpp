#include "cleanup/pipeline/RepairRun.h"

#include "cleanup/pipeline/AttemptFailure.h"
#include "cleanup/pipeline/CandidateCheck.h"
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/RewriteBudget.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/verification/RewriteRepair.h"
#include "cleanup/verification/RewriteVerification.h"
#include "core/async/CancellationSource.h"
#include "core/error/CancellationError.h"
#include "llm/HedgedRequest.h"
#include "llm/LLMClient.h"
#include "product/PipelineLog.h"

#include <exception>

namespace LongTextProcessing {

namespace {

// The model verifier's objection was refuted and the repair model saw
// nothing to change: the candidate stands as it is.
bool unchangedAnswerConfirms(const Attempt& rejected, const QString& candidate, const QString& source)
{
    return rejected.reason.startsWith(QStringLiteral("verifier:")) && rejected.verifierReply
        && RewriteVerification::unchangedRepairConfirms(*rejected.verifierReply, source, candidate)
        && RewriteVerification::missingStickyWords(source, candidate).isEmpty()
        && !RewriteVerification::registerProblem(source, candidate);
}

QString recheckStatus(const Attempt& recheck)
{
    switch (recheck.status) {
    case Status::accepted:
    case Status::rejected:
    case Status::cancelled:
        return rawValue(recheck.status);
    case Status::failed:
    case Status::notRun:
        break;
    }
    return recheck.reason.isEmpty() ? QStringLiteral("failed") : recheck.reason;
}

// The candidate's own check, run beside the repair request when no verifier
// has seen the candidate yet. It is always awaited before the run ends.
class BackgroundCheck {
public:
    BackgroundCheck(const Attempt& rejected, const QString& candidate, int section, const QString& source,
                    const CleanupContext& ctx, const std::optional<QString>& preceding, const CleanupOptions& options,
                    const std::shared_ptr<const LLMClient>& client)
        : m_source(options.cancellation())
    {
        if (rejected.unverified)
            m_task.emplace(checkCandidate(candidate, section, source, ctx, preceding,
                                          options.withCancellation(m_source.token()), client, false));
    }
    bool exists() const { return m_task.has_value(); }
    void cancel() { m_source.cancel(); }
    // The check's attempt; waits for it.
    QCoro::Task<Attempt> result()
    {
        if (!m_result) {
            Attempt outcome = co_await *m_task;
            m_result = outcome;
        }
        co_return *m_result;
    }
    // Cancels a check still running and waits until it has stopped.
    QCoro::Task<void> stop()
    {
        if (!m_task || m_result)
            co_return;
        cancel();
        auto waiting = result();
        co_await waiting;
    }

private:
    CancellationSource m_source;
    std::optional<QCoro::Task<Attempt>> m_task;
    std::optional<Attempt> m_result;
};

}

QString repairLine(int section, const Repair& repair)
{
    QString line = QStringLiteral("Cleanup section ") + QString::number(section) + QStringLiteral(": repair ")
        + repair.status + QStringLiteral(" trigger=") + repair.trigger + QStringLiteral(" problems=")
        + QString::number(repair.problems.size());
    if (repair.callMs)
        line += QStringLiteral(" repair=") + QString::number(*repair.callMs) + QStringLiteral("ms");
    if (repair.verifierMs)
        line += QStringLiteral(" verifier=") + QString::number(*repair.verifierMs) + QStringLiteral("ms");
    if (repair.reason && *repair.reason != repair.status)
        line += QStringLiteral(" reason=") + *repair.reason;
    return line;
}

QCoro::Task<Attempt> runRepair(Attempt rejected, QStringList problems, int section, QString source, CleanupContext ctx,
                               std::optional<QString> preceding, CleanupOptions options,
                               std::shared_ptr<const LLMClient> client, Clock::Duration rewriteStarted)
{
    Clock& clock = options.runClock();
    const QString candidate = rejected.text.value_or(QString());
    Repair record = Repair::started(rejected.reason, problems);
    BackgroundCheck background(rejected, candidate, section, source, ctx, preceding, options, client);
    const auto finished = [&](Attempt outcome) {
        outcome.repair = record;
        PipelineLog::info(repairLine(section, record));
        return outcome;
    };
    // The candidate's own verdict stands when the repair came to nothing.
    const auto candidateVerdict = [&]() -> QCoro::Task<Attempt> {
        auto waiting = background.result();
        Attempt outcome = co_await waiting;
        outcome.callMs = rejected.callMs;
        outcome.hedge = rejected.hedge;
        outcome.problems = std::nullopt;
        co_return finished(outcome);
    };

    const auto repairStart = clock.uptime();
    const auto deadline = repairDeadline(options, source, repairStart - rewriteStarted);
    QString repaired;
    std::exception_ptr error;
    try {
        const LLMRequest request{RewriteRepair::systemPrompt(), RewriteRepair::user(source, candidate, problems),
                                 CleanupPrompt::maxTokens(RewriteRepair::longerText(source, candidate)),
                                 deadline ? Durations::plus(*deadline, clientTimeoutMargin) : options.timeout};
        const auto delay = rewriteHedgeDelay(options);
        const LLMCallContext call = options.call.withLabel(QStringLiteral("repair s") + QString::number(section));
        auto bounded = withDeadline(
            clock, deadline,
            [&clock, &client, &request, &call, delay](CancellationToken token) {
                return HedgedRequest::run(
                    clock, delay, call.withCancellation(std::move(token)),
                    [&client, &request](LLMCallContext copy) { return client->complete(request, std::move(copy)); });
            },
            options.cancellation());
        const auto reply = co_await bounded;
        options.cancellation().throwIfCancelled();
        record.callMs = LLMCallContext::elapsedMs(clock, repairStart);
        if (reply.winner)
            record.hedge = HedgedRequest::rawValue(*reply.winner);
        repaired = modelText(reply.value, source);
        record.text = repaired;
    } catch (...) {
        error = std::current_exception();
    }
    if (error) {
        record.callMs = LLMCallContext::elapsedMs(clock, repairStart);
        const Attempt failed = failure(error, options.cancellation());
        if (failed.status == Status::cancelled) {
            auto stopping = background.stop();
            co_await stopping;
            rejected.status = Status::cancelled;
            co_return finished(rejected);
        }
        record.status = failed.reason;
        record.reason = failed.reason;
        if (!background.exists())
            co_return finished(rejected);
        auto fallback = candidateVerdict();
        co_return co_await fallback;
    }

    bool confirmable = false;
    if (repaired.trimmed() == candidate.trimmed()) {
        record.status = QStringLiteral("unchanged");
        record.reason = QStringLiteral("unchanged");
        confirmable = true;
    } else if (const auto defect = RewriteRepair::repairDefect(repaired, candidate, source)) {
        record.status = QStringLiteral("rejected");
        record.reason = QStringLiteral("repair:") + *defect;
        // Only added list numbering may still confirm the candidate; any other
        // defect leaves the rejection standing.
        confirmable = *defect == QStringLiteral("ordinal");
        if (!confirmable && !background.exists())
            co_return finished(rejected);
    } else {
        auto rechecking = checkCandidate(repaired, section, source, ctx, preceding, options, client, false);
        const Attempt recheck = co_await rechecking;
        auto stopping = background.stop();
        co_await stopping;
        record.reason = recheck.reason;
        record.verifierMs = recheck.verifierMs;
        record.verifierReply = recheck.verifierReply;
        record.verifierHedge = recheck.verifierHedge;
        record.status = recheckStatus(recheck);
        if (recheck.status == Status::accepted || recheck.status == Status::cancelled)
            rejected.status = recheck.status;
        co_return finished(rejected);
    }

    if (background.exists()) {
        auto fallback = candidateVerdict();
        co_return co_await fallback;
    }
    if (confirmable && unchangedAnswerConfirms(rejected, candidate, source)) {
        rejected.status = Status::accepted;
        rejected.reason = QStringLiteral("verifier:repair-unchanged");
        rejected.problems = std::nullopt;
    }
    co_return finished(rejected);
}

}
