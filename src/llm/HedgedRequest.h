#pragma once
// Shortens the wait for a slow model answer: the request runs, and when no
// answer has come after a short delay one duplicate of it starts; whichever
// copy succeeds first wins and the other is cancelled (and awaited). A
// failure is never retried here: the duplicate is a latency hedge, not a
// retry. At most one duplicate, and none once the caller is cancelled.
//
// The operation is a callable taking the LLMCallContext of its copy and
// returning a QCoro::Task<T>; it is called at most twice and the copies run
// side by side. The first copy gets the caller's context with a cancellation
// of its own; the duplicate's label is the caller's followed by " (hedge)",
// so its call lines are told apart.
#include "core/async/CancellationSource.h"
#include "core/async/Continuation.h"
#include "core/async/Sleep.h"
#include "core/error/CancellationError.h"
#include "core/time/Clock.h"
#include "llm/LLMCallContext.h"
#include "net/NetworkError.h"
#include "product/PipelineLog.h"

#include <QCoro/QCoroTask>
#include <chrono>
#include <exception>
#include <optional>
#include <type_traits>

namespace HedgedRequest {

// The usual delays: full rewrites and repairs, light cleanups, verifier calls.
inline constexpr std::chrono::duration<double> rewriteDelay{1.8};
inline constexpr std::chrono::duration<double> lightDelay{1.5};
inline constexpr std::chrono::duration<double> verifierDelay{1.2};

enum class Winner { original, duplicate };

inline QString rawValue(Winner winner)
{
    return winner == Winner::original ? QStringLiteral("original") : QStringLiteral("duplicate");
}

template <typename T>
struct Result {
    T value;
    // Absent when no duplicate was started.
    std::optional<Winner> winner;
};

namespace detail {

inline bool isCancellation(std::exception_ptr error)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return true;
    } catch (...) {
        return false;
    }
}

inline qint64 wholeMs(std::chrono::duration<double> span)
{
    return qint64(span.count() * 1000);
}

template <typename T>
struct Run {
    Clock& clock;
    QString label;
    Clock::Duration start;
    int running = 1;
    bool duplicateStarted = false;
    bool finished = false;
    std::exception_ptr error;
    std::optional<T> value;
    std::optional<Winner> winner;
    CancellationSource copies[2];
    CancellationSource timer;
    Continuation<void> decided;
    std::optional<QCoro::Task<void>> duplicate;

    void cancelAll()
    {
        copies[0].cancel();
        copies[1].cancel();
        timer.cancel();
    }
    void finish()
    {
        finished = true;
        cancelAll();
        decided.resume();
    }
    void logWinner(Winner w)
    {
        PipelineLog::info(
            QStringLiteral("LLM hedge ") + label + QStringLiteral(": hedged: winner=") + rawValue(w)
            + QStringLiteral(" after ")
            + QString::number(std::chrono::duration_cast<std::chrono::milliseconds>(clock.uptime() - start).count())
            + QStringLiteral(" ms"));
    }
    void succeeded(T result, bool isDuplicate)
    {
        if (finished)
            return;
        value.emplace(std::move(result));
        if (isDuplicate || duplicateStarted) {
            winner = isDuplicate ? Winner::duplicate : Winner::original;
            logWinner(*winner);
        }
        finish();
    }
    void failed(std::exception_ptr failure)
    {
        if (finished)
            return;
        --running;
        if (!error || (isCancellation(error) && !isCancellation(failure)))
            error = failure;
        if (running == 0)
            finish();
    }
};

template <typename T, typename F>
QCoro::Task<void> runCopy(F& operation, LLMCallContext context, bool isDuplicate, Run<T>& run)
{
    try {
        auto copy = operation(context);
        T result = co_await copy;
        run.succeeded(std::move(result), isDuplicate);
    } catch (...) {
        run.failed(std::current_exception());
    }
}

template <typename T, typename F>
QCoro::Task<void> runTimer(F& operation, std::chrono::duration<double> after, LLMCallContext context, Run<T>& run)
{
    try {
        auto delay = Async::sleep(run.clock, std::chrono::duration_cast<Clock::Duration>(after), run.timer.token());
        co_await delay;
    } catch (const CancellationError&) {
        co_return;
    }
    if (run.finished || run.duplicateStarted || run.running == 0 || context.cancellation.isCancelled())
        co_return;
    ++run.running;
    run.duplicateStarted = true;
    PipelineLog::info(QStringLiteral("LLM hedge ") + run.label + QStringLiteral(": no answer after ")
                      + QString::number(wholeMs(after)) + QStringLiteral(" ms, sent a duplicate"));
    auto duplicateContext
        = context.withLabel(run.label + QStringLiteral(" (hedge)")).withCancellation(run.copies[1].token());
    run.duplicate.emplace(runCopy<T>(operation, std::move(duplicateContext), true, run));
}

}

template <typename F, typename T = typename std::invoke_result_t<F&, LLMCallContext>::value_type>
QCoro::Task<Result<T>> run(Clock& clock, std::optional<std::chrono::duration<double>> after, LLMCallContext context,
                           F operation)
{
    if (!after || !(after->count() > 0)) {
        auto only = operation(context);
        T value = co_await only;
        co_return Result<T>{std::move(value), std::nullopt};
    }

    detail::Run<T> run{clock, context.labelOrDefault(), clock.uptime(), 1, false, false, {}, {}, {}, {}, {}, {}, {}};
    run.copies[0] = CancellationSource(context.cancellation);
    run.copies[1] = CancellationSource(context.cancellation);
    run.timer = CancellationSource(context.cancellation);
    auto original = detail::runCopy<T>(operation, context.withCancellation(run.copies[0].token()), false, run);
    auto timer = detail::runTimer<T>(operation, *after, context, run);
    if (!run.finished)
        co_await run.decided;
    // The run ends only once the loser and the timer have stopped.
    co_await original;
    co_await timer;
    if (run.duplicate)
        co_await *run.duplicate;
    if (run.value)
        co_return Result<T>{std::move(*run.value), run.winner};
    std::rethrow_exception(run.error ? run.error : std::make_exception_ptr(CancellationError()));
}

}
