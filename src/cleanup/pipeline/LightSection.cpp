#include "cleanup/pipeline/LightSection.h"

#include "cleanup/pipeline/AttemptFailure.h"
#include "cleanup/pipeline/ModelReply.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/rules/LocalCleanup.h"
#include "cleanup/verification/RewriteVerification.h"
#include "core/error/CancellationError.h"
#include "llm/HedgedRequest.h"
#include "llm/LLMClient.h"
#include "product/PipelineLog.h"
#include "product/Replacements.h"
#include "textrules/CleanupLanguagePolicy.h"
#include "textrules/DictationPunctuation.h"
#include "textrules/MeaningGuard.h"
#include "textrules/MixedLanguageGuard.h"

namespace LongTextProcessing {

namespace {

QString label(const char* kind, int section)
{
    return QString::fromLatin1(kind) + QString::number(section);
}

LLMRequest cleanupRequest(const QString& source, const CleanupContext& ctx, Clock::Duration timeout)
{
    return LLMRequest{CleanupPrompt::system(ctx), CleanupPrompt::user(source, ctx), CleanupPrompt::maxTokens(source),
                      timeout};
}

std::optional<std::chrono::duration<double>> hedgeDelay(const CleanupOptions& options,
                                                        const std::optional<Clock::Duration>& tuned,
                                                        std::chrono::duration<double> usual)
{
    if (!options.hedge)
        return std::nullopt;
    return tuned ? std::chrono::duration<double>(*tuned) : usual;
}

struct LightDecision {
    bool answerStands = false;
    QString reason;
    std::optional<QString> verifierReply;
};

}

QCoro::Task<SectionResult> cleanLightSection(int index, QString piece, CleanupContext ctx,
                                             std::optional<QString> preceding, CleanupOptions options,
                                             std::shared_ptr<const LLMClient> client)
{
    const auto& token = options.cancellation();
    token.throwIfCancelled();
    Clock& clock = options.runClock();
    const QString source = Replacements::apply(ctx.replacements, piece);
    const int number = index + 1;
    const auto start = clock.uptime();

    std::optional<QString> answer;
    qint64 callMs = 0;
    LightDecision decision;
    try {
        auto call = client->complete(cleanupRequest(source, ctx, options.timeout),
                                     options.call.withLabel(label("clean s", number)));
        const QString reply = co_await call;
        token.throwIfCancelled();
        callMs = LLMCallContext::elapsedMs(clock, start);
        answer = modelText(reply, source);
        const QString& text = *answer;
        const bool empty = text.trimmed().isEmpty();
        const auto shared
            = empty ? std::nullopt : sharedFailure(text, source, preceding, ctx.continuesSentence, ctx.replacements);
        if (empty && LocalCleanup::isEmptyOrHesitationOnly(source, ctx.languages)) {
            decision = {true, QStringLiteral("empty or hesitation-only transcript"), std::nullopt};
        } else if (empty) {
            decision = {false, QStringLiteral("non-filler content would be erased"), std::nullopt};
        } else if (shared == QStringLiteral("basic:echo")) {
            decision = {false, QStringLiteral("the output repeated text already in the field"), std::nullopt};
        } else if (shared) {
            decision = {false, QStringLiteral("a replacement's spoken form reappeared"), std::nullopt};
        } else {
            PipelineLog::info(QStringLiteral("Cleanup section ") + QString::number(number) + QStringLiteral(": model ")
                              + QString::number(callMs) + QStringLiteral(" ms")
                              + (ctx.compact ? QStringLiteral(" (compact prompt)") : QString()));
            const auto meaning = MeaningGuard::evaluate(source, text, options.guardThreshold, {});
            const bool literals = DictationPunctuation::preservesLiterals(source, text);
            const bool english = MixedLanguageGuard::preservesEnglishWords(source, text);
            const bool removalPermitted = CleanupLanguagePolicy::permitsWordRemoval(source, ctx.languages);
            const auto verified = [&](const QString& accepted, const QString& rejected) -> QCoro::Task<LightDecision> {
                auto verification
                    = RewriteVerification::verify(source, text, *client, options.timeout, options.vocabulary, true,
                                                  true, options.call.withLabel(label("verify s", number)));
                const auto verdict = co_await verification;
                co_return LightDecision{verdict.accepted, verdict.accepted ? accepted : rejected, verdict.reply};
            };
            if (!removalPermitted && text != source && literals && english) {
                auto check = verified(QStringLiteral("language-aware semantic check"),
                                      QStringLiteral("language-aware semantic veto"));
                decision = co_await check;
            } else if (!literals) {
                decision = {false, QStringLiteral("a URL, code fragment or literal value changed"), std::nullopt};
            } else if (!english) {
                decision
                    = {false, QStringLiteral("English words in a mixed-language transcript changed"), std::nullopt};
            } else if (!meaning.accepted && meaning.canVerifyFalseStart) {
                auto check = verified(QStringLiteral("Light false-start semantic check accepted"),
                                      QStringLiteral("Light false-start semantic check rejected"));
                decision = co_await check;
            } else {
                decision = {meaning.accepted, meaning.reason, std::nullopt};
            }
        }
    } catch (...) {
        const auto error = std::current_exception();
        if (isCancellation(error, token))
            throw CancellationError();
        SectionResult failed;
        failed.index = index;
        failed.output = piece;
        failed.error = describe(error);
        failed.report.index = number;
        failed.report.tier = QStringLiteral("raw");
        failed.report.reason = QStringLiteral("provider-error");
        failed.report.rewriteMs = LLMCallContext::elapsedMs(clock, start);
        co_return failed;
    }
    token.throwIfCancelled();

    if (!decision.answerStands)
        PipelineLog::info(QStringLiteral("Cleanup section ") + QString::number(number)
                          + QStringLiteral(" retained its original wording"));
    SectionResult result;
    result.index = index;
    result.output = decision.answerStands ? *answer : piece;
    result.accepted = decision.answerStands;
    result.usedModel = decision.answerStands;
    result.guardFallback = !decision.answerStands;
    result.proposed = answer;
    result.report.index = number;
    result.report.tier = decision.answerStands ? QStringLiteral("clean") : QStringLiteral("raw");
    result.report.reason = decision.reason;
    result.report.proposed = answer;
    result.report.verifierReply = decision.verifierReply;
    result.report.rewriteMs = callMs;
    co_return result;
}

QCoro::Task<Attempt> runLight(int section, QString source, CleanupContext ctx, std::optional<QString> preceding,
                              CleanupOptions options, std::shared_ptr<const LLMClient> client,
                              std::optional<Clock::Duration> budgetStarted)
{
    CleanupContext light = ctx;
    light.rewriteStyle = RewriteStyle::light;
    light.rewritePromptOverride = std::nullopt;
    light.compact = true;
    Clock& clock = options.runClock();
    const auto start = clock.uptime();

    std::optional<Clock::Duration> deadline = options.tuning.lightDeadline;
    if (!deadline && options.interactive)
        deadline = interactiveCallDeadline(source);
    Attempt attempt;
    try {
        if (budgetStarted && deadline && *deadline > Clock::Duration::zero()) {
            const Clock::Duration remaining = *deadline - (clock.uptime() - *budgetStarted);
            if (remaining <= Clock::Duration::zero())
                throw DeadlineExceeded(*deadline);
            deadline = remaining;
        }
        const Clock::Duration timeout = deadline ? Durations::plus(*deadline, clientTimeoutMargin) : options.timeout;
        const auto request = cleanupRequest(source, light, timeout);
        const auto delay = hedgeDelay(options, options.tuning.lightHedgeDelay, HedgedRequest::lightDelay);
        const LLMCallContext call = options.call.withLabel(label("light s", section));
        auto bounded = withDeadline(
            clock, deadline,
            [&clock, &client, &request, &call, delay](CancellationToken token) {
                return HedgedRequest::run(
                    clock, delay, call.withCancellation(std::move(token)),
                    [&client, &request](LLMCallContext copy) { return client->complete(request, std::move(copy)); });
            },
            options.cancellation());
        const auto reply = co_await bounded;
        attempt.callMs = LLMCallContext::elapsedMs(clock, start);
        if (reply.winner)
            attempt.hedge = HedgedRequest::rawValue(*reply.winner);
        const QString answer = modelText(reply.value, source);
        attempt.text = answer;
        if (answer.trimmed().isEmpty()) {
            const bool nothingSaid = LocalCleanup::isEmptyOrHesitationOnly(source, ctx.languages);
            attempt.status = nothingSaid ? Status::accepted : Status::rejected;
            attempt.reason = nothingSaid ? QStringLiteral("empty") : QStringLiteral("basic:empty");
        } else if (const auto shared
                   = sharedFailure(answer, source, preceding, ctx.continuesSentence, ctx.replacements)) {
            attempt.status = Status::rejected;
            attempt.reason = *shared;
        } else if (const auto basic = RewriteVerification::basicCheckFailure(source, answer)) {
            attempt.status = Status::rejected;
            attempt.reason = QStringLiteral("basic:") + *basic;
        } else {
            const auto meaning = MeaningGuard::evaluate(source, answer, options.guardThreshold, {});
            attempt.status = meaning.accepted ? Status::accepted : Status::rejected;
            attempt.reason = meaning.accepted ? QStringLiteral("ok") : QStringLiteral("guard:") + meaning.reason;
        }
    } catch (...) {
        attempt = failure(std::current_exception(), options.cancellation());
        attempt.callMs = LLMCallContext::elapsedMs(clock, start);
    }
    co_return attempt;
}

}
