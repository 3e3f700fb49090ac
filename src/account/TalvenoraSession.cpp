#include "account/TalvenoraSession.h"

#include "account/HostedTransport.h"
#include "account/TalvenoraAccount.h"
#include "account/TalvenoraCredentialStore.h"
#include "core/text/StrictJson.h"
#include "product/HostedServiceError.h"

#include "core/error/CancellationError.h"
#include "core/io/AppBundle.h"
#include "core/log/Log.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/time/LiveClock.h"
#include "net/HttpTransport.h"
#include "product/SharedProductDefaults.h"
#include "product/UITestEnvironment.h"

#include <QJsonDocument>
#include <QMutex>

using namespace Qt::StringLiterals;

namespace {
constexpr std::chrono::seconds accountTimeout{95};
constexpr std::chrono::seconds meetingTimeout{4};

QString invalidResponseText()
{
    return u"Talvenora returned an invalid response. Your recording remains saved."_s;
}

SharedSlot<TalvenoraSession>& sharedSlot()
{
    static SharedSlot<TalvenoraSession> slot;
    return slot;
}

// Kept apart from the session's slot: the session's constructor reads it.
struct DevelopmentBuildCache {
    QMutex mutex;
    std::optional<bool> value;
};

DevelopmentBuildCache& developmentBuildCache()
{
    static DevelopmentBuildCache cache;
    return cache;
}
}

TalvenoraSession::TalvenoraSession()
    : TalvenoraSession(Options{})
{
}

TalvenoraSession::TalvenoraSession(Options options)
    : m_options(std::move(options))
{
    if (!m_options.session)
        m_options.session = HostedTransport::session();
    if (!m_options.readCredentials)
        m_options.readCredentials = [] { return TalvenoraCredentialStore::shared().readAsync(); };
    if (!m_options.saveCredentials)
        m_options.saveCredentials = [](std::optional<TalvenoraCredentials> credentials) {
            return TalvenoraCredentialStore::shared().saveAsync(std::move(credentials));
        };
    if (!m_options.expired)
        m_options.expired = [] { TalvenoraAccount::shared().refreshExpiredIdentity(); };
    if (m_options.api.isEmpty())
        m_options.api = api();
    if (!m_options.clock)
        m_options.clock = &LiveClock::shared();
}

TalvenoraSession::~TalvenoraSession()
{
    cancelRefresh();
}

TalvenoraSession& TalvenoraSession::shared()
{
    SharedInstances::registerReset(&TalvenoraSession::resetForTests);
    return sharedSlot().get([] {
        auto session = std::make_unique<TalvenoraSession>();
        SharedInstances::endWithApplication(&TalvenoraSession::resetForTests);
        return session;
    });
}

void TalvenoraSession::resetForTests()
{
    const auto session = sharedSlot().take();
    auto& cache = developmentBuildCache();
    QMutexLocker lock(&cache.mutex);
    cache.value.reset();
}

bool TalvenoraSession::developmentBuild()
{
    SharedInstances::registerReset(&TalvenoraSession::resetForTests);
    auto& cache = developmentBuildCache();
    {
        QMutexLocker lock(&cache.mutex);
        if (cache.value)
            return *cache.value;
    }
    const bool value = !UITestEnvironment::active()
        && AppBundle::shared().info.value("TalvenoraAccountEnvironment"_L1).toString() == u"dev"_s;
    QMutexLocker lock(&cache.mutex);
    cache.value = value;
    return value;
}

QString TalvenoraSession::api()
{
    return developmentBuild() ? developmentAPI : SharedProduct::Defaults::talvenoraAccountAPI;
}

QString TalvenoraSession::login()
{
    return developmentBuild() ? developmentLogin : SharedProduct::Defaults::talvenoraAccountLogin;
}

void TalvenoraSession::ensureAlive(const LifetimeGuard::Watcher& watcher)
{
    if (!watcher.alive())
        throw CancellationError();
}

void TalvenoraSession::cancelRefresh()
{
    if (m_refreshing.isValid())
        m_refreshing.cancel();
    m_refreshing = {};
    m_refreshingID = 0;
}

void TalvenoraSession::runExpired()
{
    if (m_options.expired)
        m_options.expired();
}

QCoro::Task<TalvenoraSession::Reply> TalvenoraSession::request(QString route, std::optional<QJsonObject> payload,
                                                               std::optional<QString> bearer,
                                                               std::chrono::seconds timeout, CancellationToken cancel)
{
    if (UITestEnvironment::active() && !m_options.fixture)
        throw HostedServiceError::unavailable(u"Service requests are disabled in this UI preview."_s);

    HttpRequest request;
    request.url = QUrl(m_options.api + route);
    request.timeout = timeout;
    if (payload) {
        request.method = QByteArrayLiteral("POST");
        request.setHeader(QByteArrayLiteral("Content-Type"), QByteArrayLiteral("application/json"));
        request.body = QJsonDocument(*payload).toJson(QJsonDocument::Compact);
    } else {
        request.method = QByteArrayLiteral("GET");
    }
    if (bearer)
        request.setHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + bearer->toUtf8());

    // The reader runs on the transport's thread while this frame waits; the
    // two share these only through the transport's own ordering.
    auto body = std::make_shared<QByteArray>();
    auto tooLarge = std::make_shared<bool>(false);
    auto transport = m_options.session;
    HttpTransport::BodyReader reader = [body, tooLarge](const HttpResponseHead&, QByteArrayView piece) {
        if (body->size() + piece.size() > maximumReplyBytes) {
            *tooLarge = true;
            return true;
        }
        body->append(piece);
        return false;
    };
    // The task is made in a statement of its own: GCC 12 destroys temporaries
    // of a co_await expression twice.
    auto sending = transport->send(std::move(request), std::move(reader), cancel);
    const auto head = co_await std::move(sending);

    if (*tooLarge || !head.isHTTP) {
        Log::warn(u"Account: "_s + route + u" answered an unreadable reply"_s);
        throw HostedServiceError::unavailable(invalidResponseText());
    }
    const auto document = StrictJson::parse(*body);
    if (!document || !document->isObject()) {
        Log::warn(u"Account: "_s + route + u" answered status "_s + QString::number(head.status)
                  + u" without a JSON object"_s);
        throw HostedServiceError::unavailable(invalidResponseText());
    }
    if (head.status != 200)
        Log::info(u"Account: "_s + route + u" answered status "_s + QString::number(head.status));
    co_return Reply{head.status, document->object()};
}

QCoro::Task<QString> TalvenoraSession::token(CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    if (m_refreshing.isValid()) {
        const auto joined = m_refreshing;
        co_return (co_await joined.wait(cancel)).jwt;
    }

    const auto stored = co_await m_options.readCredentials();
    ensureAlive(alive);
    cancel.throwIfCancelled();
    if (!stored) {
        runExpired();
        throw HostedServiceError::signInRequired(HostedServiceError::signInMessage());
    }
    if (stored->accessTokenIsCurrent(m_options.clock->wallTime()))
        co_return stored->jwt;

    // Another caller may have started a refresh while the store answered.
    if (!m_refreshing.isValid()) {
        const int generation = m_generation;
        const quint64 id = ++m_nextRefreshID;
        Async::SharedTask<TalvenoraCredentials> task(
            [this, credentials = *stored, generation, id](CancellationToken workToken) {
                return refresh(credentials, generation, id, workToken);
            });
        // A refresh that ended at once (a synchronous failure) has already
        // cleaned up after itself; keeping it would hand its outcome out forever.
        if (!task.isFinished()) {
            m_refreshing = task;
            m_refreshingID = id;
        } else {
            co_return (co_await task.wait(cancel)).jwt;
        }
    }
    const auto joined = m_refreshing;
    co_return (co_await joined.wait(cancel)).jwt;
}

// The shared refresh work. It stores its own result, so a cancelled waiter
// (even the one that started it) leaves the others a complete refresh; only
// a sign-in or sign-out cancels it, and then it commits nothing.
QCoro::Task<TalvenoraCredentials> TalvenoraSession::refresh(TalvenoraCredentials stored, int generation, quint64 id,
                                                            CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    auto finish = [this, &alive, generation, id] {
        if (alive.alive() && m_generation == generation && m_refreshingID == id) {
            m_refreshing = {};
            m_refreshingID = 0;
        }
    };
    auto overtaken = [this, &alive, generation] { return !alive.alive() || m_generation != generation; };

    QJsonObject payload;
    payload.insert("refresh_token"_L1, stored.refresh);
    Reply reply;
    try {
        reply = co_await request(u"refresh_token"_s, payload, std::nullopt, accountTimeout, cancel);
    } catch (...) {
        if (overtaken())
            throw CancellationError();
        finish();
        throw;
    }
    if (overtaken())
        throw CancellationError();

    const QJsonValue jwt = reply.object.value("jwt_token"_L1);
    if (reply.status == 200 && jwt.isString() && !jwt.toString().isEmpty()) {
        // The refresh token is never replaced by a refresh.
        TalvenoraCredentials fresh{jwt.toString(), stored.refresh, stored.email};
        try {
            {
                // Made apart from the await: GCC 12 destroys temporaries of a co_await expression twice.
                const std::optional<TalvenoraCredentials> value = fresh;
                auto saving = m_options.saveCredentials(value);
                co_await std::move(saving);
            }
        } catch (...) {
            finish();
            throw;
        }
        finish();
        if (overtaken())
            throw CancellationError();
        co_return fresh;
    }
    if (reply.status == 401) {
        Log::info(u"Account: the refresh token was refused; signing out on this device"_s);
        try {
            {
                // Made apart from the await: GCC 12 destroys temporaries of a co_await expression twice.
                const std::optional<TalvenoraCredentials> value = std::nullopt;
                auto saving = m_options.saveCredentials(value);
                co_await std::move(saving);
            }
        } catch (...) {
            finish();
            throw;
        }
        if (overtaken())
            throw CancellationError();
        runExpired();
        finish();
        throw HostedServiceError::signInRequired(HostedServiceError::sessionExpiredMessage());
    }
    finish();
    throw HostedServiceError::unavailable(u"Talvenora is temporarily unavailable. Your recording remains saved."_s);
}

QCoro::Task<QString> TalvenoraSession::realtimeToken(CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    const QString access = co_await token(cancel);
    ensureAlive(alive);
    // Arguments are built before the await: GCC 12 mishandles temporaries
    // made inside a co_await expression.
    const std::optional<QJsonObject> empty = QJsonObject();
    const std::optional<QString> bearer = access;
    const auto reply = co_await request(u"quive/realtime-token"_s, empty, bearer, accountTimeout, cancel);
    ensureAlive(alive);
    if (reply.status == 401) {
        co_await rejectToken(access);
        throw HostedServiceError::signInRequired(HostedServiceError::sessionExpiredMessage());
    }
    const QJsonValue value = reply.object.value("token"_L1);
    if (reply.status == 200 && value.isString()) {
        const QString credential = value.toString();
        if (credential.startsWith(ephemeralSecretPrefix) && credential.toUtf8().size() <= maximumRealtimeTokenBytes)
            co_return credential;
    }
    throw HostedServiceError::unavailable(u"Talvenora transcription is unavailable. Your recording remains saved."_s);
}

QCoro::Task<void> TalvenoraSession::rejectToken(QString refused)
{
    const auto alive = m_guard.watch();
    const auto stored = co_await m_options.readCredentials();
    ensureAlive(alive);
    if (!stored || stored->jwt != refused)
        co_return;
    Log::info(u"Account: a service refused the stored access token; signing out on this device"_s);
    {
        // Made apart from the await: GCC 12 destroys temporaries of a co_await expression twice.
        const std::optional<TalvenoraCredentials> value = std::nullopt;
        auto saving = m_options.saveCredentials(value);
        co_await std::move(saving);
    }
    ensureAlive(alive);
    runExpired();
}

QCoro::Task<TalvenoraSession::Authorization> TalvenoraSession::meetingAuthorization(QString email,
                                                                                    CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    const int generation = m_generation;
    const QString access = co_await token(cancel);
    ensureAlive(alive);
    cancel.throwIfCancelled();
    if (email.isEmpty() || m_generation != generation)
        throw CancellationError();
    const auto stored = co_await m_options.readCredentials();
    ensureAlive(alive);
    if (!stored || stored->email != email || m_generation != generation)
        throw CancellationError();
    co_return Authorization{access, generation};
}

QCoro::Task<bool> TalvenoraSession::meetingSpeakerReady(QString email, CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    try {
        const auto authorization = co_await meetingAuthorization(email, cancel);
        ensureAlive(alive);
        const std::optional<QString> bearer = authorization.token;
        const auto reply
            = co_await request(u"quive/meeting-speaker-azure-status"_s, std::nullopt, bearer, meetingTimeout, cancel);
        ensureAlive(alive);
        if (reply.status == 401) {
            try {
                co_await rejectToken(authorization.token);
            } catch (...) {
            }
            co_return false;
        }
        if (m_generation != authorization.generation || reply.status != 200)
            co_return false;
        const auto stored = co_await m_options.readCredentials();
        ensureAlive(alive);
        if (!stored || stored->email != email)
            co_return false;
        const QJsonValue ready = reply.object.value("ready"_L1);
        co_return ready.isBool() && ready.toBool();
    } catch (...) {
        co_return false;
    }
}

QCoro::Task<MeetingSpeakerStreaming::RelaySession> TalvenoraSession::meetingSpeakerSession(QString email,
                                                                                           CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    const auto unavailable
        = [] { return HostedServiceError::unavailable(u"Talvenora meeting speaker labels are unavailable."_s); };
    const auto authorization = co_await meetingAuthorization(email, cancel);
    ensureAlive(alive);
    const std::optional<QJsonObject> empty = QJsonObject();
    const std::optional<QString> bearer = authorization.token;
    const auto reply
        = co_await request(u"quive/meeting-speaker-azure-session"_s, empty, bearer, meetingTimeout, cancel);
    ensureAlive(alive);
    if (reply.status == 401) {
        co_await rejectToken(authorization.token);
        ensureAlive(alive);
    }
    cancel.throwIfCancelled();
    if (m_generation != authorization.generation || reply.status != 200)
        throw unavailable();
    const auto stored = co_await m_options.readCredentials();
    ensureAlive(alive);
    if (!stored || stored->email != email)
        throw unavailable();
    const QJsonValue endpoint = reply.object.value("endpoint"_L1);
    const QJsonValue ticket = reply.object.value("ticket"_L1);
    if (!endpoint.isString() || !ticket.isString())
        throw unavailable();
    auto relay
        = MeetingSpeakerStreaming::RelaySession::make(endpoint.toString(), ticket.toString(), developmentBuild());
    if (!relay) {
        Log::warn(u"Account: the meeting relay session was refused: unexpected address or ticket"_s);
        throw unavailable();
    }
    co_return *relay;
}

QCoro::Task<void> TalvenoraSession::signOut(CancellationToken cancel)
{
    const auto alive = m_guard.watch();
    const int generation = ++m_generation;
    cancelRefresh();
    const auto stored = co_await m_options.readCredentials();
    ensureAlive(alive);
    if (!stored)
        co_return;
    QJsonObject payload;
    payload.insert("refresh_token"_L1, stored->refresh);
    const auto reply = co_await request(u"quive/logout"_s, payload, std::nullopt, accountTimeout, cancel);
    ensureAlive(alive);
    if (reply.status == 200 || reply.status == 401) {
        if (m_generation != generation)
            throw CancellationError();
        {
            // Made apart from the await: GCC 12 destroys temporaries of a co_await expression twice.
            const std::optional<TalvenoraCredentials> value = std::nullopt;
            auto saving = m_options.saveCredentials(value);
            co_await std::move(saving);
        }
        co_return;
    }
    throw HostedServiceError::unavailable(u"Could not sign out. Try again."_s);
}
