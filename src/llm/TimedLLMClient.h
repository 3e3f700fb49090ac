#pragma once
// A client that times every call of the client it wraps and reports one
// sample per call to its observer. It changes nothing about a call: one call
// of the wrapped client per call, the same arguments, the same answer, the
// same error. It is never the account-service client, even around one.
#include "llm/LLMCallObserver.h"
#include "llm/LLMClient.h"

#include <functional>
#include <memory>

class TimedLLMClient final : public LLMClient {
public:
    TimedLLMClient(std::shared_ptr<const LLMClient> base, std::shared_ptr<LLMCallObserver> observer);

    QString name() const override { return m_base->name(); }
    bool supportsConcurrentRequests() const override { return m_base->supportsConcurrentRequests(); }

    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeDeterministic(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming,
                                          LLMCallContext context = {}) const override;

    const std::shared_ptr<const LLMClient>& base() const { return m_base; }

private:
    // `call` starts the wrapped client's call; it is made only once the
    // start instant is taken.
    QCoro::Task<QString> timedCall(std::function<QCoro::Task<QString>()> call, LLMCallContext context) const;

    std::shared_ptr<const LLMClient> m_base;
    std::shared_ptr<LLMCallObserver> m_observer;
};

// The client wrapped for `observer`, or the client itself when there is none.
std::shared_ptr<const LLMClient> timed(std::shared_ptr<const LLMClient> client,
                                       std::shared_ptr<LLMCallObserver> observer);
