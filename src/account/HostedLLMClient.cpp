#include "account/HostedLLMClient.h"

#include "account/HostedAccess.h"
#include "account/HostedTransport.h"
#include "llm/OpenAIChatClient.h"
#include "product/HostedServiceError.h"
#include "product/LLMError.h"

HostedLLMClient::HostedLLMClient(QString baseURL, HostedAccess* access)
    : m_baseURL(std::move(baseURL))
    , m_access(access ? access : &HostedAccess::shared())
{
}

HostedLLMClient HostedLLMClient::withClock(Clock& clock) const
{
    auto copy = *this;
    copy.m_clock = &clock;
    return copy;
}

QString HostedLLMClient::expiredMessage()
{
    return QStringLiteral("The free connection expired. Please retry your saved recording to reconnect.");
}

QCoro::Task<QString> HostedLLMClient::complete(LLMRequest request, LLMCallContext context) const
{
    // Copies: the client may be gone before the call ends.
    const QString baseURL = m_baseURL;
    HostedAccess* access = m_access;
    Clock* clock = m_clock;

    auto obtain = access->token(baseURL, context.cancellation);
    const QString token = co_await obtain;

    OpenAIChatClient chat(token, baseURL, model, /*priority*/ false, HostedTransport::session());
    if (clock)
        chat = chat.withClock(*clock);
    bool rejected = false;
    try {
        auto call = chat.complete(std::move(request), std::move(context));
        co_return co_await call;
    } catch (const LLMError& error) {
        if (error.kind() != LLMError::Kind::http || error.status() != 401)
            throw;
        rejected = true;
    }
    // Outside the handler: a coroutine cannot await inside one.
    if (rejected) {
        auto forget = access->invalidate(baseURL, token);
        co_await forget;
        throw HostedServiceError::unavailable(expiredMessage());
    }
    co_return QString();
}
