#pragma once
// The language-model client of the Anthropic messages protocol. Each call is
// one request on the shared pool, with one retry without the temperature
// when the model refuses it; the retry gets only what is left of the call's
// budget. The system prompt is always marked for the provider's prompt
// caching. When the key equals a non-empty "ANTHROPIC_AUTH_TOKEN" it is sent
// as an OAuth bearer with the beta header, otherwise as "x-api-key".
#include "llm/LLMClient.h"

#include <QJsonObject>
#include <optional>

class Clock;

class AnthropicClient final : public LLMClient {
public:
    AnthropicClient(QString apiKey, QString baseURL, QString model);

    AnthropicClient withClock(Clock& clock) const;

    QString name() const override { return m_model; }
    const QString& baseURL() const { return m_baseURL; }
    bool supportsConcurrentRequests() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeDeterministic(LLMRequest request, LLMCallContext context = {}) const override;
    // Exactly the deterministic call: this provider's answers are never streamed.
    QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming,
                                          LLMCallContext context = {}) const override;

    // Families that take no temperature and get thinking switched off.
    static bool isSpecialFamily(const QString& model);
    static QJsonObject requestBody(const QString& model, const QString& system, const QString& user, int maxTokens,
                                   std::optional<double> temperature);

private:
    QCoro::Task<QString> send(LLMRequest request, std::optional<double> temperature, LLMCallContext context) const;

    QString m_apiKey;
    QString m_baseURL;
    QString m_model;
    Clock* m_clock;
};
