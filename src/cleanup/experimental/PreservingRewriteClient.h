#pragma once
// An experimental full-rewrite client: it sends the usual rewrite request
// plus hints derived from the transcript (its literal spellings, the sticky
// words that carry its meaning, Chinese list introductions not to add) and
// an instruction to honour them. The reply comes back unchanged. Nothing on
// the dictation path builds it; benchmarks and tools do.
#include "llm/LLMClient.h"

#include <memory>

class PreservingRewriteClient : public LLMClient {
public:
    explicit PreservingRewriteClient(std::shared_ptr<const LLMClient> delegate);

    static const QString& instruction();
    // The hints of a transcript as compact JSON with sorted keys.
    static QString hints(const QString& transcript);

    QString name() const override;
    bool supportsConcurrentRequests() const override;
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;

    const std::shared_ptr<const LLMClient>& base() const { return m_base; }

private:
    std::shared_ptr<const LLMClient> m_base;
};
