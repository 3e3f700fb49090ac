#include "llm/KeyVerifier.h"

#include "core/queue/SerialQueue.h"
#include "core/shared/SharedSlot.h"
#include "core/time/LiveClock.h"
#include "llm/VynClient.h"
#include "net/APIEndpoint.h"
#include "net/HttpExchange.h"
#include "net/HttpSession.h"
#include "net/SecretRedaction.h"
#include "product/Keychain.h"
#include "product/LLMError.h"
#include "product/Settings.h"
#include "product/UITestEnvironment.h"

#include <QStringDecoder>

namespace KeyVerifier {

namespace {

KeyVerification failure(std::exception_ptr error)
{
    return {std::nullopt, std::move(error)};
}

template <typename E>
KeyVerification failure(const E& error)
{
    return failure(std::make_exception_ptr(error));
}

QString bodyText(const QByteArray& body)
{
    QStringDecoder decoder(QStringDecoder::Utf8);
    const QString text = decoder.decode(body);
    return decoder.hasError() ? QString() : text;
}

HttpRequest requestFor(const QString& account, const QString& key, Settings& settings, const Addresses& addresses)
{
    HttpRequest request;
    request.method = QByteArrayLiteral("GET");
    if (account == QLatin1String("openai")) {
        request.url = APIEndpoint::url(settings.openAIBaseURL(), QStringLiteral("/v1/models"));
        request.setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + key.toUtf8());
    } else if (account == QLatin1String("anthropic")) {
        request.url = APIEndpoint::url(settings.anthropicBaseURL(), QStringLiteral("/v1/models"));
        request.setHeader(QByteArrayLiteral("x-api-key"), key.toUtf8());
        request.setHeader(QByteArrayLiteral("anthropic-version"), QByteArrayLiteral("2023-06-01"));
    } else if (account == QLatin1String("assemblyai")) {
        request.url = APIEndpoint::url(addresses.assemblyAI, QStringLiteral("/v2/transcript"), false,
                                       {{QStringLiteral("limit"), QStringLiteral("1")}});
        request.setHeader(QByteArrayLiteral("Authorization"), key.toUtf8());
    } else {
        request = VynClient::modelsRequest(key, addresses.vyn.isEmpty() ? VynClient::defaultBaseURL : addresses.vyn);
    }
    request.timeout = requestTimeout;
    return request;
}

bool knownAccount(const QString& account)
{
    return account == QLatin1String("openai") || account == QLatin1String("anthropic")
        || account == QLatin1String("assemblyai") || account == VynClient::keyAccount;
}

}

namespace {
SharedSlot<HttpTransport>& sessionSlot()
{
    static SharedSlot<HttpTransport> slot;
    return slot;
}
}

void endSharedSession()
{
    HttpSession::endShared(sessionSlot().take());
}

std::shared_ptr<HttpTransport> sharedSession()
{
    // Made once and kept until the application ends (see VynClient::sharedSession).
    return sessionSlot().get(
        [] {
            return std::make_shared<HttpSession>(
                std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.key-verification")));
        },
        endSharedSession);
}

QCoro::Task<KeyVerification> verify(QString account, QString key, Settings& settings,
                                    std::shared_ptr<HttpTransport> session, Addresses addresses, Clock* clock)
{
    if (UITestEnvironment::active())
        co_return failure(
            LLMError::notConfigured(QStringLiteral("Provider requests are disabled in this UI preview.")));
    const QString sanitized = Keychain::sanitize(key);
    if (sanitized.isEmpty())
        co_return failure(LLMError::notConfigured(QStringLiteral("No key entered")));
    if (!knownAccount(account))
        co_return failure(LLMError::notConfigured(QStringLiteral("Unknown provider")));
    const bool vyn = account == VynClient::keyAccount;

    HttpRequest request;
    try {
        request = requestFor(account, sanitized, settings, addresses);
    } catch (...) {
        co_return failure(std::current_exception());
    }

    HttpReply reply;
    std::exception_ptr sendFailure;
    try {
        auto exchange = HttpExchange::readWhole(clock ? *clock : LiveClock::shared(),
                                                session ? session : sharedSession(), std::move(request), {});
        reply = co_await exchange;
    } catch (...) {
        sendFailure = std::current_exception();
    }
    if (sendFailure)
        co_return failure(sendFailure);

    const int status = reply.head.isHTTP ? reply.head.status : 0;
    if (status >= 200 && status <= 299)
        co_return KeyVerification{
            vyn ? QStringLiteral("Key accepted.")
                : QStringLiteral("Key accepted. Use the dictation test to check model access and credits."),
            nullptr, true};
    KeyVerification answered;
    answered.answered = true;
    if (status == 401 || status == 403)
        answered.error = std::make_exception_ptr(
            LLMError::notConfigured(QStringLiteral("The key was rejected. Check that you copied the whole key.")));
    else if (vyn)
        answered.error
            = std::make_exception_ptr(VynClient::httpError(status, reply.body, std::nullopt).redacting(sanitized));
    else
        // A provider may echo the key it refused; the body reaches the user text.
        answered.error
            = std::make_exception_ptr(LLMError::http(status, SecretRedaction::redact(bodyText(reply.body), sanitized)));
    co_return answered;
}

}
