#pragma once
// The language-model client of the maker's account: the OpenAI
// chat-completions client pointed at the account service's model route, with
// the account's current access token as its key. A fresh chat client is made
// for every call, so each call uses the token current at that moment; a 401
// from the route ends that token's sign-in and surfaces as a sign-in-required
// HostedServiceError. Never the priority tier, whatever the user's setting.
#include "llm/LLMClient.h"

#include <memory>

class HttpTransport;
class TalvenoraSession;

class TalvenoraLLMClient final : public LLMClient {
public:
    static inline const QString model = QStringLiteral("gpt-6-luna");

    struct Options {
        TalvenoraSession* session = nullptr; // null: TalvenoraSession::shared()
        std::shared_ptr<HttpTransport> transport; // null: HostedTransport::session()
        QString api; // empty: TalvenoraSession::api()
    };

    TalvenoraLLMClient();
    explicit TalvenoraLLMClient(Options options);

    QString name() const override { return model; }
    bool isAccountService() const override { return true; }
    QCoro::Task<QString> complete(LLMRequest request, LLMCallContext context = {}) const override;

private:
    Options m_options;
};
