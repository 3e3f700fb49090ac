#include "cleanup/pipeline/RegisterFix.h"

#include "cleanup/pipeline/CandidateCheck.h"
#include "cleanup/verification/RewriteVerification.h"
#include "llm/LLMClient.h"
#include "product/PipelineLog.h"

namespace LongTextProcessing {

namespace {

QString sectionPrefix(int section)
{
    return QStringLiteral("Cleanup section ") + QString::number(section) + QStringLiteral(": register fix ");
}

}

QCoro::Task<RegisterFix> fixRegisterLocally(Attempt rejected, int section, QString source, CleanupContext ctx,
                                            std::optional<QString> preceding, CleanupOptions options,
                                            std::shared_ptr<const LLMClient> client)
{
    std::optional<QString> fixed;
    if (rejected.text)
        fixed = RewriteVerification::withoutAddedNe(source, *rejected.text);
    if (!fixed || RewriteVerification::registerProblem(source, *fixed)) {
        PipelineLog::info(sectionPrefix(section) + QStringLiteral("not possible locally"));
        co_return RegisterFix{};
    }

    auto checking = checkCandidate(*fixed, section, source, ctx, preceding, options, client, true);
    const Attempt check = co_await checking;
    QString line = sectionPrefix(section) + rawValue(check.status) + QStringLiteral(" reason=") + check.reason;
    if (check.verifierMs)
        line += QStringLiteral(" verifier=") + QString::number(*check.verifierMs) + QStringLiteral("ms");
    PipelineLog::info(line);

    RegisterFix result;
    if (check.status == Status::accepted) {
        Repair local = Repair::started(rejected.reason, rejected.problems.value_or(QStringList()));
        local.status = QStringLiteral("local");
        local.reason = check.reason;
        local.text = *fixed;
        local.verifierMs = check.verifierMs;
        local.verifierReply = check.verifierReply;
        local.verifierHedge = check.verifierHedge;
        Attempt accepted = rejected;
        accepted.status = Status::accepted;
        accepted.problems = std::nullopt;
        accepted.repair = local;
        result.resolved = accepted;
    } else if (check.status == Status::cancelled) {
        Attempt cancelled = rejected;
        cancelled.status = Status::cancelled;
        result.resolved = cancelled;
    } else {
        result.problems = check.problems.value_or(QStringList());
    }
    co_return result;
}

}
