#pragma once
// The language-model client of the OpenAI chat-completions protocol. One call
// is one logical request under one time budget that may go out up to three
// times: again without the temperature when the model refuses one, and again
// on the default tier when the priority tier is refused. Both refusals are
// remembered for later calls. A verifier call may stream its answer from the
// public API. Every call leaves one call line, every failure one failure line.
#include "llm/LLMClient.h"
#include "net/HttpTransport.h"

#include <QJsonObject>
#include <memory>
#include <optional>

class Clock;

class OpenAIChatClient final : public LLMClient {
public:
    // The public API's host: only there is a verifier answer streamed (a
    // proxy on another host may not speak the stream faithfully).
    static inline const QString publicAPIHost = QStringLiteral("api.openai.com");

    // `session` null: the shared pool's current session, read per attempt.
    OpenAIChatClient(QString apiKey, QString baseURL, QString model, bool priority = false,
                     std::shared_ptr<HttpTransport> session = nullptr);

    // The clock that times the budget and the log (the live clock by default).
    OpenAIChatClient withClock(Clock& clock) const;
    // The host whose verifier calls may stream (publicAPIHost by default).
    OpenAIChatClient withStreamingHost(const QString& host) const;

    QString name() const override { return m_model; }
    const QString& baseURL() const { return m_baseURL; }
    bool priority() const { return m_priority; }
    bool supportsConcurrentRequests() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeDeterministic(LLMRequest request, LLMCallContext context = {}) const override;
    QCoro::Task<QString> completeVerifier(LLMRequest request, bool allowStreaming,
                                          LLMCallContext context = {}) const override;

    static QJsonObject requestBody(const QString& model, const QString& system, const QString& user, int maxTokens,
                                   std::optional<double> temperature, bool priority, bool streamed);
    // "stop" passes; "length" is the output limit; anything else is a bad response.
    static void validateFinishReason(const std::optional<QString>& reason);

private:
    QCoro::Task<QString> send(LLMRequest request, std::optional<double> temperature, bool streamed,
                              LLMCallContext context) const;

    QString m_apiKey;
    QString m_baseURL;
    QString m_model;
    bool m_priority = false;
    std::shared_ptr<HttpTransport> m_session;
    Clock* m_clock;
    QString m_streamingHost = publicAPIHost;
};
