#include "cleanup/pipeline/ConcurrentVerification.h"

#include "cleanup/pipeline/AttemptFailure.h"
#include "cleanup/pipeline/SectionConstants.h"
#include "cleanup/pipeline/SectionDeadlines.h"
#include "core/async/TaskGroup.h"
#include "core/error/CancellationError.h"
#include "llm/LLMClient.h"
#include "llm/VynDeciding.h"
#include "product/PipelineLog.h"

#include <variant>

namespace LongTextProcessing {

namespace {

struct VynEvent {
    std::optional<VynRewriteCheck::Verdict> verdict;
    qint64 ms = 0;
};

struct GptEvent {
    std::variant<VerdictAndWinner, std::exception_ptr> result;
    qint64 ms = 0;
};

using VerifyEvent = std::variant<VynEvent, GptEvent>;

QCoro::Task<VerdictAndWinner> oneRequest(int section, const QString& source, const QString& cleaned,
                                         const CleanupOptions& options, const LLMClient& client,
                                         std::optional<Clock::Duration> deadline, bool allowStreaming)
{
    Clock& clock = options.runClock();
    std::optional<std::chrono::duration<double>> delay;
    if (options.hedge)
        delay = options.tuning.verifierHedgeDelay ? std::chrono::duration<double>(*options.tuning.verifierHedgeDelay)
                                                  : HedgedRequest::verifierDelay;
    const Clock::Duration timeout = deadline ? Durations::plus(*deadline, clientTimeoutMargin) : options.timeout;
    const LLMCallContext call = options.call.withLabel(QStringLiteral("verify s") + QString::number(section));
    auto bounded = withDeadline(
        clock, deadline,
        [&](CancellationToken token) -> QCoro::Task<VerdictAndWinner> {
            auto hedged
                = HedgedRequest::run(clock, delay, call.withCancellation(std::move(token)), [&](LLMCallContext copy) {
                      return RewriteVerification::verify(source, cleaned, client, timeout, options.vocabulary, false,
                                                         allowStreaming, std::move(copy));
                  });
            auto result = co_await hedged;
            co_return VerdictAndWinner{result.value, result.winner};
        },
        options.cancellation());
    co_return co_await bounded;
}

}

bool verificationNeedsRequest(const QString& raw, const QString& rewritten)
{
    const QString candidate = rewritten.trimmed();
    if (candidate.isEmpty() || candidate == raw.trimmed())
        return false;
    return !RewriteVerification::basicCheckFailure(raw, rewritten);
}

QCoro::Task<VerdictAndWinner> requestVerdict(int section, QString source, QString cleaned, CleanupOptions options,
                                             std::shared_ptr<const LLMClient> client)
{
    Clock& clock = options.runClock();
    const auto start = clock.uptime();
    std::optional<Clock::Duration> deadline = options.tuning.verifierDeadline;
    if (!deadline && options.interactive)
        deadline = interactiveVerifierDeadline;
    std::exception_ptr error;
    try {
        auto first = oneRequest(section, source, cleaned, options, *client, deadline, true);
        co_return co_await first;
    } catch (...) {
        error = std::current_exception();
    }
    if (!isRetryableProviderError(error, options.cancellation()))
        std::rethrow_exception(error);
    const Clock::Duration budget = deadline.value_or(options.timeout);
    const Clock::Duration remaining = budget - (clock.uptime() - start);
    if (remaining < verifierRetryMargin)
        std::rethrow_exception(error);
    PipelineLog::info(QStringLiteral("Cleanup section ") + QString::number(section)
                      + QStringLiteral(": verifier provider error, one retry within ")
                      + QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(remaining).count())
                      + QStringLiteral("ms"));
    auto retry = oneRequest(section, source, cleaned, options, *client, remaining, false);
    co_return co_await retry;
}

QCoro::Task<Attempt> verifyConcurrently(Attempt attempt, int section, QString source, QString cleaned,
                                        std::shared_ptr<VynDeciding> vyn, CleanupOptions options,
                                        std::shared_ptr<const LLMClient> client)
{
    Clock& clock = options.runClock();
    const auto started = clock.uptime();
    Attempt result = attempt;
    bool serviceAnswered = false;
    std::optional<VynRewriteCheck::Verdict> serviceVerdict;
    std::optional<VynRewriteCheck::Decision> decisive;
    std::optional<GptEvent> verifier;

    Async::TaskGroup<VerifyEvent> group(options.cancellation());
    group.add([&](CancellationToken token) -> QCoro::Task<VerifyEvent> {
        const auto begun = clock.uptime();
        auto asked = vyn->rewriteVerdict(source, cleaned, options.vocabulary, token);
        auto verdict = co_await asked;
        co_return VynEvent{std::move(verdict), LLMCallContext::elapsedMs(clock, begun)};
    });
    group.add([&](CancellationToken token) -> QCoro::Task<VerifyEvent> {
        const auto begun = clock.uptime();
        GptEvent event;
        try {
            auto request = requestVerdict(section, source, cleaned, options.withCancellation(token), client);
            event.result = co_await request;
        } catch (...) {
            event.result = std::current_exception();
        }
        event.ms = LLMCallContext::elapsedMs(clock, begun);
        co_return event;
    });

    while (true) {
        auto next = group.next();
        const auto event = co_await next;
        if (!event)
            break;
        if (const auto* answered = std::get_if<VynEvent>(&*event)) {
            serviceAnswered = true;
            serviceVerdict = answered->verdict;
            result.vynMs = answered->ms;
            if (serviceVerdict && serviceVerdict->decision != VynRewriteCheck::Decision::uncertain) {
                decisive = serviceVerdict->decision;
                break;
            }
            if (verifier)
                break;
        } else {
            verifier = std::get<GptEvent>(*event);
            if (std::holds_alternative<VerdictAndWinner>(verifier->result) || serviceAnswered)
                break;
        }
    }
    auto winding = group.finish();
    co_await winding;

    if (!serviceAnswered)
        result.vynCheck = QStringLiteral("cancelled");
    else if (!serviceVerdict)
        result.vynCheck = QStringLiteral("unavailable");
    else
        result.vynCheck = VynRewriteCheck::rawValue(serviceVerdict->decision);

    if (decisive) {
        const bool accepted = *decisive == VynRewriteCheck::Decision::accept;
        result.status = accepted ? Status::accepted : Status::rejected;
        result.decision = accepted ? QStringLiteral("vyn-accept") : QStringLiteral("vyn-reject");
        result.reason = accepted ? QStringLiteral("vyn:accept") : QStringLiteral("vyn:reject");
        if (!accepted)
            if (const auto violation = serviceVerdict->strongestViolation())
                result.reason += QLatin1Char(':') + violation->first;
        result.verifierMs = LLMCallContext::elapsedMs(clock, started);
        co_return result;
    }
    result.decision = QStringLiteral("gpt");
    if (!verifier) {
        Attempt cancelled = failure(std::make_exception_ptr(CancellationError()), options.cancellation());
        cancelled.text = cleaned;
        cancelled.callMs = attempt.callMs;
        co_return cancelled;
    }
    if (const auto* success = std::get_if<VerdictAndWinner>(&verifier->result)) {
        const auto& [verdict, winner] = *success;
        result.verifierHedge = winner ? std::optional<QString>(HedgedRequest::rawValue(*winner)) : std::nullopt;
        if (verdict.reply)
            result.verifierMs = verifier->ms;
        result.verifierReply = verdict.reply;
        if (verdict.accepted) {
            result.status = Status::accepted;
            result.reason = verdict.reason == QStringLiteral("verifier:retracted") ? verdict.reason
                                                                                   : QStringLiteral("verifier:pass");
        } else {
            result.status = Status::rejected;
            result.reason = verdict.reason;
        }
        co_return result;
    }
    const Attempt failed = failure(std::get<std::exception_ptr>(verifier->result), options.cancellation());
    Attempt outcome;
    outcome.status = failed.status;
    outcome.error = failed.error;
    outcome.text = cleaned;
    outcome.reason = failed.reason == QStringLiteral("timeout") ? QStringLiteral("verifier-timeout") : failed.reason;
    outcome.callMs = attempt.callMs;
    outcome.hedge = attempt.hedge;
    outcome.verifierMs = verifier->ms;
    outcome.decision = QStringLiteral("gpt");
    outcome.vynMs = result.vynMs;
    outcome.vynCheck = result.vynCheck;
    co_return outcome;
}

}
