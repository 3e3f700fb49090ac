#pragma once
// A strict client of the OpenAI responses protocol for measuring the
// experimental fast tiers. It accepts only a fixed list of models and tiers
// and refuses any reply that did not come from the requested model on the
// requested tier, is not complete, or does not hold exactly one assistant
// text, so an experiment never turns a wrong-tier, truncated or refused
// answer into dictated text. One request per call, no retry.
#include "llm/LLMClient.h"
#include "net/HttpTransport.h"

#include <QJsonObject>
#include <QStringList>
#include <memory>
#include <optional>

class Clock;

class ExperimentalResponsesClient final : public LLMClient {
public:
    static const QStringList& models();
    static const QStringList& tiers();
    // The fixed address: this client never follows the user's base-address setting.
    static inline const QString publicEndpoint = QStringLiteral("https://api.openai.com/v1/responses");

    ExperimentalResponsesClient(QString apiKey, QString model, QString tier,
                                std::shared_ptr<HttpTransport> session = nullptr);

    ExperimentalResponsesClient withClock(Clock& clock) const;
    // Another address for the same protocol (tests' loopback provider).
    ExperimentalResponsesClient withEndpoint(const QUrl& endpoint) const;

    QString name() const override { return m_model; }
    bool supportsConcurrentRequests() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;

    static QJsonObject body(const QString& model, const QString& tier, const QString& system, const QString& user,
                            int maxTokens);
    // The one text of a reply, or the first check it fails.
    static QString text(const QJsonObject& reply, const QString& requestedTier,
                        const std::optional<QString>& requestedModel);

private:
    QString m_apiKey;
    QString m_model;
    QString m_tier;
    std::shared_ptr<HttpTransport> m_session;
    Clock* m_clock;
    QUrl m_endpoint;
};
