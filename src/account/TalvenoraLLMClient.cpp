#include "account/TalvenoraLLMClient.h"

#include "account/HostedTransport.h"
#include "account/TalvenoraSession.h"
#include "product/HostedServiceError.h"

#include "llm/OpenAIChatClient.h"
#include "product/LLMError.h"

using namespace Qt::StringLiterals;

TalvenoraLLMClient::TalvenoraLLMClient()
    : TalvenoraLLMClient(Options{})
{
}

TalvenoraLLMClient::TalvenoraLLMClient(Options options)
    : m_options(std::move(options))
{
}

QCoro::Task<QString> TalvenoraLLMClient::complete(LLMRequest request, LLMCallContext context) const
{
    // Copied: the client may be gone before the call ends.
    const Options options = m_options;
    TalvenoraSession& session = options.session ? *options.session : TalvenoraSession::shared();
    const QString access = co_await session.token();
    const QString base = (options.api.isEmpty() ? TalvenoraSession::api() : options.api) + u"quive"_s;
    const OpenAIChatClient chat(access, base, model, false,
                                options.transport ? options.transport : HostedTransport::session());
    try {
        co_return co_await chat.complete(std::move(request), std::move(context));
    } catch (const LLMError& error) {
        if (error.kind() != LLMError::Kind::http || error.status() != 401)
            throw;
    }
    co_await session.rejectToken(access);
    throw HostedServiceError::signInRequired(HostedServiceError::sessionExpiredMessage());
}
