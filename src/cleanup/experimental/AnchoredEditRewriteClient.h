#pragma once
// An experimental full-rewrite client: it asks the wrapped model for a
// patch of exact transcript spans instead of the whole text and applies the
// patch itself, so the result can differ from the transcript only where the
// model named a span. A malformed or over-broad patch is an error, never
// text. Nothing on the dictation path builds it; benchmarks and tools do.
#include "llm/LLMClient.h"

#include <memory>

class AnchoredEditRewriteClient : public LLMClient {
public:
    explicit AnchoredEditRewriteClient(std::shared_ptr<const LLMClient> delegate);

    // Appended to the system prompt, after two line feeds.
    static const QString& instruction();

    QString name() const override;
    bool supportsConcurrentRequests() const override;
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;

    const std::shared_ptr<const LLMClient>& base() const { return m_base; }

private:
    std::shared_ptr<const LLMClient> m_base;
};
