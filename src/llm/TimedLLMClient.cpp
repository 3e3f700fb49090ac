#include "llm/TimedLLMClient.h"

#include <exception>

TimedLLMClient::TimedLLMClient(std::shared_ptr<const LLMClient> base, std::shared_ptr<LLMCallObserver> observer)
    : m_base(std::move(base))
    , m_observer(std::move(observer))
{
}

QCoro::Task<QString> TimedLLMClient::complete(LLMRequest request, LLMCallContext context) const
{
    return timedCall([this, request, context]() { return m_base->complete(request, context); }, context);
}

QCoro::Task<QString> TimedLLMClient::completeDeterministic(LLMRequest request, LLMCallContext context) const
{
    return timedCall([this, request, context]() { return m_base->completeDeterministic(request, context); }, context);
}

QCoro::Task<QString> TimedLLMClient::completeVerifier(LLMRequest request, bool allowStreaming,
                                                      LLMCallContext context) const
{
    return timedCall([this, request, allowStreaming,
                      context]() { return m_base->completeVerifier(request, allowStreaming, context); },
                     context);
}

QCoro::Task<QString> TimedLLMClient::timedCall(std::function<QCoro::Task<QString>()> call, LLMCallContext context) const
{
    // The observer may outlive nothing but this call: hold it for its length.
    const auto observer = m_observer;
    const std::optional<QString> label = context.label;
    const PhaseInstant start = observer->callInstant();
    std::exception_ptr error;
    QString answer;
    try {
        auto running = call();
        answer = co_await running;
    } catch (...) {
        error = std::current_exception();
    }
    const PhaseInstant end = observer->callInstant();
    const CallOutcome outcome
        = error ? CallOutcomes::of(error, context.cancellation.isCancelled()) : CallOutcome::success;
    observer->record(CallSample::fromLabel(label, start, end, outcome, false));
    if (error)
        std::rethrow_exception(error);
    co_return answer;
}

std::shared_ptr<const LLMClient> timed(std::shared_ptr<const LLMClient> client,
                                       std::shared_ptr<LLMCallObserver> observer)
{
    if (!observer)
        return client;
    return std::make_shared<TimedLLMClient>(std::move(client), std::move(observer));
}
