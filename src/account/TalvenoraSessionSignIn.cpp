// The device sign-in of TalvenoraSession: a loopback return with a proof key.
#include "account/TalvenoraSession.h"

#include "account/TalvenoraLoginCallback.h"
#include "product/HostedServiceError.h"

#include "core/error/CancellationError.h"
#include "core/log/Log.h"
#include "core/text/Regex.h"
#include "core/time/Clock.h"
#include "product/SharedProductDefaults.h"

#include <QRegularExpression>

using namespace Qt::StringLiterals;

namespace {
constexpr std::chrono::seconds signInTimeout{95};
constexpr qint64 longestSignInSeconds = 600;

bool isUserCode(const QString& code)
{
    static const QRegularExpression pattern(u"\\A[A-F0-9]{16}\\z"_s);
    return pattern.match(code).hasMatch();
}

// Closes the listener on every way out of the flow and stops the expiry.
struct SignInCleanup {
    TalvenoraLoginCallback& callback;
    TimerHandle expiry;
    ~SignInCleanup()
    {
        expiry.cancel();
        callback.close();
    }
};
} // namespace

QCoro::Task<QString> TalvenoraSession::signIn(OpenPage open, CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    const int generation = ++m_generation;
    cancelRefresh();
    auto superseded = [this, &alive, generation] {
        ensureAlive(alive);
        if (m_generation != generation)
            throw CancellationError();
    };

    // Held by this frame: the expiry timer only reaches it through a weak handle.
    auto callback = std::make_shared<TalvenoraLoginCallback>(m_options.clock);
    SignInCleanup cleanup{*callback, {}};
    const QString redirect = co_await callback->start(cancel);
    superseded();

    QJsonObject start;
    start.insert("redirect_uri"_L1, redirect);
    start.insert("state"_L1, callback->state());
    start.insert("code_challenge"_L1, callback->challenge());
    const auto started = co_await request(u"quive/device/start"_s, start, std::nullopt, signInTimeout, cancel);
    superseded();

    const QJsonObject& answer = started.object;
    const QJsonValue deviceCode = answer.value("device_code"_L1);
    const QString userCode = answer.value("user_code"_L1).toString();
    const QJsonValue expiresIn = answer.value("expires_in"_L1);
    const double seconds = expiresIn.toDouble(-1);
    const QUrl page(login() + u"?code="_s + userCode, QUrl::StrictMode);
    // The service names the page, but only the one built-in production page
    // is ever accepted, so its answer cannot send the user anywhere else.
    const bool acceptable = started.status == 200 && deviceCode.isString() && answer.value("user_code"_L1).isString()
        && isUserCode(userCode) && answer.value("verification_uri_complete"_L1).isString()
        && answer.value("verification_uri_complete"_L1).toString()
            == SharedProduct::Defaults::talvenoraAccountLogin + u"?code="_s + userCode
        && expiresIn.isDouble() && seconds == double(qint64(seconds)) && seconds >= 1
        && seconds <= double(longestSignInSeconds) && page.isValid();
    if (!acceptable) {
        Log::warn(u"Account: the device sign-in start was refused or malformed (status "_s
                  + QString::number(started.status) + u")"_s);
        throw HostedServiceError::unavailable(u"Talvenora sign-in is unavailable. Try again."_s);
    }

    open(page, userCode);
    superseded();

    // An unanswered sign-in ends after the service's own limit.
    const std::weak_ptr<TalvenoraLoginCallback> weakCallback = callback;
    cleanup.expiry = m_options.clock->schedule(std::chrono::seconds(qint64(seconds)), [weakCallback] {
        if (auto listener = weakCallback.lock())
            listener->close();
    });

    const QString authorizationCode = co_await callback->receive(cancel);
    ensureAlive(alive);

    QJsonObject exchange;
    exchange.insert("device_code"_L1, deviceCode.toString());
    exchange.insert("authorization_code"_L1, authorizationCode);
    exchange.insert("code_verifier"_L1, callback->verifier());
    exchange.insert("redirect_uri"_L1, redirect);
    const auto exchanged = co_await request(u"quive/device/token"_s, exchange, std::nullopt, signInTimeout, cancel);
    ensureAlive(alive);
    cancel.throwIfCancelled();
    // A later sign-in or a sign-out began meanwhile: only the latest may store.
    superseded();

    const QJsonValue jwt = exchanged.object.value("jwt_token"_L1);
    const QJsonValue refresh = exchanged.object.value("refresh_token"_L1);
    const QJsonValue email = exchanged.object.value("email"_L1);
    const auto filled = [](const QJsonValue& value) { return value.isString() && !value.toString().isEmpty(); };
    if (exchanged.status != 200 || !filled(jwt) || !filled(refresh) || !filled(email)) {
        Log::warn(u"Account: the sign-in token exchange was refused or incomplete (status "_s
                  + QString::number(exchanged.status) + u")"_s);
        throw HostedServiceError::unavailable(u"This sign-in expired. Start again from Quive."_s);
    }
    {
        // Made apart from the await: GCC 12 destroys temporaries of a co_await expression twice.
        const std::optional<TalvenoraCredentials> value
            = TalvenoraCredentials{jwt.toString(), refresh.toString(), email.toString()};
        auto saving = m_options.saveCredentials(value);
        co_await std::move(saving);
    }
    ensureAlive(alive);
    Log::info(u"Account: signed in on this device"_s);
    co_return email.toString();
}
