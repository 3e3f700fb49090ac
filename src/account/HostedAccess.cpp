#include "account/HostedAccess.h"

#include "account/HostedTransport.h"
#include "core/async/Continuation.h"
#include "core/async/SharedTask.h"
#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/store/JsonFileDefaults.h"
#include "core/text/StrictJson.h"
#include "core/time/LiveClock.h"
#include "net/APIEndpoint.h"
#include "net/HttpExchange.h"
#include "net/NetworkError.h"
#include "product/HostedServiceError.h"
#include "product/Settings.h"
#include "product/SettingsNeighbours.h"

#include <QJsonDocument>
#include <QUuid>

namespace {

constexpr std::chrono::seconds registrationTimeout{10};
// A token is used only while more than this is left of it.
constexpr qint64 minimumLifeMilliseconds = 60 * 1000;
constexpr qsizetype maximumTokenBytes = 4095;

struct IssuedToken {
    QString token;
    QDateTime expiry;
};

// The executor of every HostedAccess; it outlives each instance, so work
// still in flight when an instance goes can finish on it, and it ends with
// the application.
SharedSlot<SerialQueue>& actorSlot()
{
    static SharedSlot<SerialQueue> slot;
    return slot;
}
void endActorQueue()
{
    actorSlot().take();
}
std::shared_ptr<SerialQueue> actorQueue()
{
    return actorSlot().get(
        [] { return std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.hosted-access")); }, endActorQueue);
}

SharedSlot<HostedAccess>& sharedSlot()
{
    static SharedSlot<HostedAccess> slot;
    return slot;
}

// Runs `work` on the executor and hands its outcome back to the caller's thread.
template <typename T, typename Work>
QCoro::Task<T> onActor(Work work)
{
    Continuation<T> done;
    auto resumer = done.resumer();
    actorQueue()->async([work = std::move(work), resumer]() mutable {
        [](Work work, typename Continuation<T>::Resumer resumer) -> QCoro::Task<void> {
            try {
                if constexpr (std::is_void_v<T>) {
                    auto task = work();
                    co_await task;
                    resumer.resume();
                } else {
                    auto task = work();
                    resumer.resume(co_await task);
                }
            } catch (...) {
                resumer.fail(std::current_exception());
            }
        }(std::move(work), resumer);
    });
    if constexpr (std::is_void_v<T>)
        co_await done;
    else
        co_return co_await done;
}

}

class HostedAccess::Core : public std::enable_shared_from_this<Core> {
public:
    Core(std::shared_ptr<DefaultsStore> defaults, std::shared_ptr<HttpTransport> session, Clock* clock)
        : m_defaults(std::move(defaults))
        , m_session(std::move(session))
        , m_clock(clock)
    {
    }

    // Everything below runs on the executor.
    QCoro::Task<QString> token(QString base, CancellationToken cancel)
    {
        auto self = shared_from_this();
        cancel.throwIfCancelled();
        if (m_cached && m_cached->base == base && lifeLeftMs(m_cached->expiry) > minimumLifeMilliseconds)
            co_return QString(m_cached->token);
        if (m_registration && m_registration->base == base) {
            // Joining: the registration's own work updates the cache.
            auto task = m_registration->task;
            auto wait = task.wait(cancel);
            const IssuedToken issued = co_await wait;
            co_return issued.token;
        }
        const QUuid installation = installationID();
        const QUuid registration = QUuid::createUuid();
        Async::SharedTask<IssuedToken> task([self, base, installation, registration](CancellationToken token) {
            return self->registerInstallation(base, installation, registration, token);
        });
        // A registration for another origin still in flight is forgotten here,
        // not cancelled.
        m_registration = Registration{registration, base, task};
        auto wait = task.wait(cancel);
        const IssuedToken issued = co_await wait;
        co_return issued.token;
    }

    void invalidate() { m_cached.reset(); }
    void invalidate(const QString& base, const QString& rejectedToken)
    {
        if (m_cached && m_cached->base == base && m_cached->token == rejectedToken)
            m_cached.reset();
    }

private:
    struct Cached {
        QString base;
        QString token;
        QDateTime expiry;
    };
    struct Registration {
        QUuid id;
        QString base;
        Async::SharedTask<IssuedToken> task;
    };

    qint64 lifeLeftMs(const QDateTime& expiry) const { return m_clock->wallTime().msecsTo(expiry); }

    // The stored identifier, or a new one when none is stored or it does not
    // read as one; stored back either way in its canonical form.
    QUuid installationID()
    {
        QUuid id;
        if (const auto stored = m_defaults->string(installationIDKey()))
            id = QUuid::fromString(*stored);
        if (id.isNull())
            id = QUuid::createUuid();
        m_defaults->set(installationIDKey(), id.toString(QUuid::WithoutBraces).toUpper());
        return id;
    }

    // The registration's own work: the call, then the cache and the
    // in-flight slot, whoever still waits for it.
    QCoro::Task<IssuedToken> registerInstallation(QString base, QUuid installation, QUuid registration,
                                                  CancellationToken token)
    {
        auto self = shared_from_this();
        try {
            auto call = registrationCall(base, installation, token);
            const IssuedToken issued = co_await call;
            m_cached = Cached{base, issued.token, issued.expiry};
            clearRegistration(registration);
            co_return issued;
        } catch (...) {
            clearRegistration(registration);
            throw;
        }
    }

    void clearRegistration(const QUuid& registration)
    {
        if (m_registration && m_registration->id == registration)
            m_registration.reset();
    }

    QCoro::Task<IssuedToken> registrationCall(QString base, QUuid installation, CancellationToken token)
    {
        HttpRequest request;
        request.url = APIEndpoint::url(base, QStringLiteral("/v1/installations"));
        request.method = QByteArrayLiteral("POST");
        request.setHeader("Content-Type", "application/json");
        const QJsonObject body{
            {QStringLiteral("installation_id"), installation.toString(QUuid::WithoutBraces).toLower()}};
        request.body = QJsonDocument(body).toJson(QJsonDocument::Compact);
        request.timeout = registrationTimeout;
        auto read = HttpExchange::readWhole(*m_clock, m_session, request, token);
        const HttpReply reply = co_await read;
        if (!reply.head.isHTTP || reply.head.status != 200)
            throw HostedServiceError::unavailable(couldNotConnectMessage());
        const auto parsed = StrictJson::parse(reply.body);
        if (!parsed)
            throw NetworkError(NetworkError::Kind::cannotParseResponse,
                               QStringLiteral("The registration reply is not JSON"),
                               NetworkError::Subject::dictationService);
        co_return issuedToken(*parsed);
    }

    IssuedToken issuedToken(const QJsonDocument& document) const
    {
        const auto refuse = [] { return HostedServiceError::unavailable(couldNotConnectMessage()); };
        if (!document.isObject())
            throw refuse();
        const QJsonObject object = document.object();
        const QJsonValue token = object.value(QStringLiteral("token"));
        const QJsonValue expiresAt = object.value(QStringLiteral("expires_at"));
        if (!token.isString() || !expiresAt.isDouble())
            throw refuse();
        const qsizetype bytes = token.toString().toUtf8().size();
        if (bytes < 1 || bytes > maximumTokenBytes)
            throw refuse();
        const double seconds = expiresAt.toDouble();
        const double now = double(m_clock->wallTime().toMSecsSinceEpoch()) / 1000.0;
        if (!std::isfinite(seconds) || !(seconds > now + double(minimumLifeMilliseconds) / 1000.0))
            throw refuse();
        // Far beyond any date the service could mean; kept in range for QDateTime.
        const double milliseconds = std::min(seconds * 1000.0, 253402300799000.0);
        return IssuedToken{token.toString(), QDateTime::fromMSecsSinceEpoch(qint64(milliseconds), Qt::UTC)};
    }

    std::shared_ptr<DefaultsStore> m_defaults;
    std::shared_ptr<HttpTransport> m_session;
    Clock* m_clock;
    std::optional<Cached> m_cached;
    std::optional<Registration> m_registration;
};

HostedAccess::HostedAccess(std::shared_ptr<DefaultsStore> defaults, std::shared_ptr<HttpTransport> session,
                           Clock* clock)
    : m_core(std::make_shared<Core>(std::move(defaults), session ? std::move(session) : HostedTransport::session(),
                                    clock ? clock : &LiveClock::shared()))
{
}

HostedAccess::~HostedAccess() = default;

HostedAccess& HostedAccess::shared()
{
    SharedInstances::registerReset(&HostedAccess::resetForTests);
    return sharedSlot().get([] {
        auto defaults = Settings::defaultBackingStore(JsonFileDefaults::shared(),
                                                      SettingsNeighbours::fixtureLogDirectory().has_value());
        auto access = std::make_unique<HostedAccess>(std::move(defaults));
        SharedInstances::endWithApplication(&HostedAccess::resetForTests);
        return access;
    });
}

void HostedAccess::resetForTests()
{
    const auto old = sharedSlot().take();
}

QString HostedAccess::installationIDKey()
{
    return QStringLiteral("hostedInstallationID");
}

QString HostedAccess::couldNotConnectMessage()
{
    return QStringLiteral(
        "The free service could not connect. Please try again later. Your recording stays saved on this computer.");
}

QCoro::Task<QString> HostedAccess::token(QString base, CancellationToken cancel)
{
    auto core = m_core;
    auto work = [core, base = std::move(base), cancel] { return core->token(base, cancel); };
    auto call = onActor<QString>(std::move(work));
    co_return co_await call;
}

QCoro::Task<void> HostedAccess::invalidate()
{
    auto core = m_core;
    auto work = [core]() -> QCoro::Task<void> {
        core->invalidate();
        co_return;
    };
    auto call = onActor<void>(std::move(work));
    co_await call;
}

QCoro::Task<void> HostedAccess::invalidate(QString base, QString rejectedToken)
{
    auto core = m_core;
    auto work = [core, base = std::move(base), rejectedToken = std::move(rejectedToken)]() -> QCoro::Task<void> {
        core->invalidate(base, rejectedToken);
        co_return;
    };
    auto call = onActor<void>(std::move(work));
    co_await call;
}
