#include "cleanup/pipeline/CandidateCheck.h"

#include "cleanup/pipeline/AttemptFailure.h"
#include "cleanup/pipeline/ConcurrentVerification.h"
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/ObjectionReview.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/verification/RewriteRepair.h"
#include "cleanup/verification/RewriteVerification.h"
#include "layout/LayoutHint.h"
#include "layout/LayoutPreference.h"
#include "layout/LayoutStructure.h"
#include "llm/LLMClient.h"
#include "llm/VynLanguageGate.h"

namespace LongTextProcessing {

namespace {

Attempt settled(Attempt attempt, Status status, const QString& reason)
{
    attempt.status = status;
    attempt.reason = reason;
    return attempt;
}

// Bullets may stand in for spoken list numbers only where the layout is ours
// to choose.
bool bulletsAllowed(const CleanupContext& ctx)
{
    const LayoutPreference::Request preference{ctx.rewritePromptOverride, ctx.customInstructions,
                                               PromptOverrides::fullRewrite()};
    return !LayoutPreference::userControlsLayout(preference) && !AppCategories::isLiteral(ctx.appCategory);
}

// The steps that need no request; none when the candidate must go to a
// verifier.
std::optional<Attempt> localVerdict(const Attempt& base, const QString& candidate, const QString& source,
                                    const CleanupContext& ctx, const std::optional<QString>& preceding,
                                    const CleanupOptions& options, bool stickyGate)
{
    using namespace RewriteVerification;
    if (candidate.trimmed().isEmpty()) {
        if (LocalCleanup::isEmptyOrHesitationOnly(source, ctx.languages))
            return settled(base, Status::accepted, QStringLiteral("empty"));
        return settled(base, Status::rejected, QStringLiteral("basic:empty"));
    }
    if (const auto shared = sharedFailure(candidate, source, preceding, ctx.continuesSentence, ctx.replacements))
        return settled(base, Status::rejected, *shared);
    if (LayoutHint::introducedSentinel(source, candidate))
        return settled(base, Status::rejected, QStringLiteral("basic:hint-echo"));
    if (const auto kind = basicCheckFailure(source, candidate)) {
        Attempt rejected = settled(base, Status::rejected, QStringLiteral("basic:") + *kind);
        if (auto problems = RewriteRepair::basicProblems(*kind, source, candidate, bulletsAllowed(ctx)))
            rejected.problems = *problems + RewriteRepair::stickyProblems(missingStickyWords(source, candidate));
        return rejected;
    }

    const Tuning& tuning = options.tuning;
    // The register follows the repair switch, not the gate: a re-check
    // without the gate must still refuse an added "ne".
    const auto registerIssue = tuning.repair ? registerProblem(source, candidate) : std::nullopt;
    const auto sticky = stickyGate ? missingStickyWords(source, candidate) : QList<StickyWord>();
    const auto intro = stickyGate ? RewriteRepair::listIntroProblem(source, candidate) : std::nullopt;
    if (registerIssue || !sticky.isEmpty() || intro) {
        QStringList labels;
        for (const auto& word : sticky)
            if (!labels.contains(word.label))
                labels.append(word.label);
        if (intro)
            labels.append(QStringLiteral("intro"));
        if (registerIssue)
            labels.append(QStringLiteral("register"));
        Attempt rejected = settled(base, Status::rejected, QStringLiteral("sticky:") + labels.join(QLatin1Char('+')));
        QStringList problems = RewriteRepair::stickyProblems(sticky);
        if (intro)
            problems.append(*intro);
        if (registerIssue)
            problems.append(*registerIssue);
        rejected.problems = problems;
        rejected.unverified = !sticky.isEmpty() || intro.has_value();
        return rejected;
    }

    if (tuning.numberedNearVerbatim && options.skipVerifierWhenVerbatim && options.sectionCount == 1
        && tuning.layoutIntent
        && LayoutStructure::acceptsNumberedNearVerbatim(source, candidate, *tuning.layoutIntent, ctx.languages))
        return settled(base, Status::accepted, QStringLiteral("near-verbatim-numbered"));
    if (options.skipVerifierWhenVerbatim && isNearVerbatim(source, candidate, {}, ctx.languages))
        return settled(base, Status::accepted, QStringLiteral("near-verbatim"));
    return std::nullopt;
}

}

QCoro::Task<Attempt> checkCandidate(QString candidate, int section, QString source, CleanupContext ctx,
                                    std::optional<QString> preceding, CleanupOptions options,
                                    std::shared_ptr<const LLMClient> client, bool stickyGate)
{
    Attempt base;
    base.text = candidate;
    if (auto local = localVerdict(base, candidate, source, ctx, preceding, options, stickyGate))
        co_return *local;

    const auto& vyn = options.tuning.vyn;
    if (vyn && verificationNeedsRequest(source, candidate)
        && VynLanguageGate::isEnglish(QStringList{source, candidate}, ctx.languages)) {
        auto verifying = verifyConcurrently(base, section, source, candidate, vyn, options, client);
        Attempt verified = co_await verifying;
        if (verified.status == Status::rejected && verified.decision == QStringLiteral("gpt") && verified.verifierReply)
            reviewObjection(verified, *verified.verifierReply, source, candidate, ctx, options);
        co_return verified;
    }

    Clock& clock = options.runClock();
    const auto asked = clock.uptime();
    try {
        auto requesting = requestVerdict(section, source, candidate, options, client);
        const VerdictAndWinner answer = co_await requesting;
        options.cancellation().throwIfCancelled();
        const auto& [verdict, winner] = answer;
        Attempt judged = base;
        if (winner)
            judged.verifierHedge = HedgedRequest::rawValue(*winner);
        if (verdict.reply) {
            judged.verifierMs = LLMCallContext::elapsedMs(clock, asked);
            judged.decision = QStringLiteral("gpt");
        }
        judged.verifierReply = verdict.reply;
        if (verdict.accepted) {
            judged.status = Status::accepted;
            judged.reason = verdict.reason == QStringLiteral("verifier:retracted") ? verdict.reason
                                                                                   : QStringLiteral("verifier:pass");
        } else {
            judged.status = Status::rejected;
            judged.reason = verdict.reason;
            if (verdict.reply)
                reviewObjection(judged, *verdict.reply, source, candidate, ctx, options);
        }
        co_return judged;
    } catch (...) {
        Attempt failed = failure(std::current_exception(), options.cancellation());
        failed.text = candidate;
        if (failed.reason == QStringLiteral("timeout"))
            failed.reason = QStringLiteral("verifier-timeout");
        failed.verifierMs = LLMCallContext::elapsedMs(clock, asked);
        failed.decision = QStringLiteral("gpt");
        co_return failed;
    }
}

}
