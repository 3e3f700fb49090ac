#pragma once
// The one interface through which the product talks to a language model.
// Each operation returns the model's text or throws: LLMError for what the
// provider or the reply did wrong, NetworkError for the connection and
// the time budget, CancellationError when the context's cancellation fired.
// Clients hold their credentials and address only; what they learn (refused
// temperatures, refused tiers, the streaming switch, the connections) lives
// in process-wide stores, so a client may be copied and shared freely.
#include "llm/LLMCallContext.h"
#include "llm/LLMRequest.h"

#include <QCoro/QCoroTask>
#include <QString>

class LLMClient {
public:
    virtual ~LLMClient() = default;

    // The model that answers (the model identifier for the provider clients).
    virtual QString name() const = 0;
    // Whether a caller may run several calls on one client at once.
    virtual bool supportsConcurrentRequests() const { return false; }
    // The maker's account-service client itself (not a wrapper around it):
    // its calls take longer, so a cleanup gives it longer deadlines.
    virtual bool isAccountService() const { return false; }

    // The provider's default sampling.
    virtual QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const = 0;
    // Temperature 0 where the model accepts one.
    virtual QCoro::Task<QString> completeDeterministic(LLMRequest request, LLMCallContext context = {}) const
    {
        return complete(std::move(request), std::move(context));
    }
    // The rewrite verifier's call; may stream its reply when allowed.
    virtual QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming,
                                                  LLMCallContext context = {}) const
    {
        Q_UNUSED(allowStreaming);
        return completeDeterministic(std::move(request), std::move(context));
    }
};
