#pragma once
// The language-model client of the included hosted service: the OpenAI
// chat-completions client pointed at the hosted origin, authorised by the
// installation's token instead of a key, through the hosted transport (no
// cookies, no redirects) and never on the priority tier. A rejected token
// (HTTP 401) is forgotten and reported as an expired connection; the next
// call registers a fresh one. There is no retry inside the client.
#include "llm/LLMClient.h"

class Clock;
class HostedAccess;

class HostedLLMClient final : public LLMClient {
public:
    static inline const QString model = QStringLiteral("gpt-6-luna");

    // `access` null: HostedAccess::shared().
    explicit HostedLLMClient(QString baseURL, HostedAccess* access = nullptr);

    // The clock of the chat client's budget and log (the live clock by default).
    HostedLLMClient withClock(Clock& clock) const;

    QString name() const override { return model; }
    bool supportsConcurrentRequests() const override { return false; }
    // The time spent getting a token is not taken from the request's budget.
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;

    static QString expiredMessage();

private:
    QString m_baseURL;
    HostedAccess* m_access;
    Clock* m_clock = nullptr;
};
