#pragma once
// Counts where a batch item's saved style reached the model. A style only
// counts as honoured when it stands in the system prompt of a full-rewrite
// writer call (labelled "rewrite s<section>"); the same text in a verifier,
// repair or light prompt is counted apart. Calls and replies pass through
// unchanged, and a call is counted before it is forwarded, so one that then
// fails or is cancelled still counts as attempted.
#include "llm/LLMClient.h"

#include <QMutex>
#include <memory>
#include <optional>

namespace CleanupCLI {

class StylePlacementProbe : public LLMClient {
public:
    // An empty marker counts nothing.
    StylePlacementProbe(std::shared_ptr<const LLMClient> base, QString marker, bool fullWriterMode);

    int attemptedFullWriterCount() const;
    int otherRoleMarkerAttempts() const;
    static bool isFullWriterLabel(const std::optional<QString>& label);

    QString name() const override;
    bool supportsConcurrentRequests() const override;
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeDeterministic(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming,
                                          LLMCallContext context = {}) const override;

private:
    void observe(const QString& system, const LLMCallContext& context, bool writerMethod) const;

    std::shared_ptr<const LLMClient> m_base;
    QString m_marker;
    bool m_fullWriterMode;
    mutable QMutex m_lock;
    mutable int m_writerAttempts = 0;
    mutable int m_otherAttempts = 0;
};

}
