#include "account/HostedService.h"

#include "account/HostedTransport.h"
#include "core/error/CancellationError.h"
#include "core/io/AppBundle.h"
#include "core/shared/SharedInstances.h"
#include "core/shared/SharedSlot.h"
#include "core/text/StrictJson.h"
#include "core/time/LiveClock.h"
#include "net/APIEndpoint.h"
#include "net/HttpExchange.h"
#include "net/NetworkError.h"
#include "net/UrlText.h"
#include "product/UITestEnvironment.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QUrl>

namespace {

constexpr std::chrono::seconds statusTimeout{8};

bool isLocalHost(const QString& host)
{
    const QString lower = host.toLower();
    if (lower == QLatin1String("localhost") || lower.endsWith(QLatin1String(".localhost")))
        return true;
    const QHostAddress address(host);
    return !address.isNull() && address.isLoopback();
}

SharedSlot<HostedService>& sharedSlot()
{
    static SharedSlot<HostedService> slot;
    return slot;
}

}

std::optional<QString> HostedService::validatedOrigin(const std::optional<QString>& address)
{
    if (!address)
        return std::nullopt;
    const QString& text = *address;
    if (text.isEmpty() || UrlText::containsWhiteSpace(text))
        return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    // The scheme as written: QUrl lower-cases it.
    if (!text.startsWith(QLatin1String("https://")))
        return std::nullopt;
    const QString host = url.host(QUrl::FullyEncoded);
    if (host.isEmpty() || isLocalHost(url.host()))
        return std::nullopt;
    if (!url.userInfo().isNull() || UrlText::writtenAuthority(text).contains(QLatin1Char('@')))
        return std::nullopt;
    if (url.hasQuery() || text.contains(QLatin1Char('?')) || url.hasFragment() || text.contains(QLatin1Char('#')))
        return std::nullopt;
    if (url.port() != -1 && url.port() != 443)
        return std::nullopt;
    const QString path = url.path(QUrl::FullyEncoded);
    if (!path.isEmpty() && path != QLatin1String("/"))
        return std::nullopt;
    return QStringLiteral("https://") + host;
}

std::optional<QString> HostedService::baseURL(const AppBundle& bundle)
{
    const QJsonValue value = bundle.info.value(QStringLiteral("TalvenoraServiceURL"));
    if (!value.isString())
        return std::nullopt;
    return validatedOrigin(value.toString());
}

std::optional<QString> HostedService::baseURL()
{
    return baseURL(AppBundle::shared());
}

HostedService::HostedService(std::optional<QString> baseURL, std::shared_ptr<HttpTransport> session, Clock* clock,
                             QObject* parent)
    : QObject(parent)
    , m_configuredBaseURL(std::move(baseURL))
    , m_session(session ? std::move(session) : HostedTransport::session())
    , m_clock(clock ? clock : &LiveClock::shared())
{
}

HostedService::~HostedService() = default;

HostedService& HostedService::shared()
{
    SharedInstances::registerReset(&HostedService::resetForTests);
    return sharedSlot().get([] {
        auto instance = std::make_unique<HostedService>();
        SharedInstances::endWithApplication(&HostedService::resetForTests);
        QCoreApplication* app = QCoreApplication::instance();
        if (app && instance->thread() != app->thread())
            instance->moveToThread(app->thread());
        return instance;
    });
}

void HostedService::resetForTests()
{
    const auto instance = sharedSlot().take();
}

QString HostedService::notConnectedMessage()
{
    return QStringLiteral("The free service has not been connected to this build yet.");
}

QString HostedService::previewMessage()
{
    return QStringLiteral("Service requests are disabled in this UI preview.");
}

QString HostedService::unreachableMessage()
{
    return QStringLiteral("Cannot reach the free service. Check your connection and try again.");
}

void HostedService::publish(int generation, const HostedServiceState& state)
{
    m_publishedGeneration = generation;
    m_state = state;
    emit stateChanged(m_state);
}

QCoro::Task<void> HostedService::refresh(CancellationToken token)
{
    if (token.isCancelled())
        co_return;
    const int generation = ++m_refreshGeneration;
    if (UITestEnvironment::active()) {
        publish(generation, HostedServiceState::unavailable(previewMessage()));
        co_return;
    }
    if (!m_configuredBaseURL) {
        publish(generation, HostedServiceState::unavailable(notConnectedMessage()));
        co_return;
    }

    const LifetimeGuard::Watcher alive = m_lifetime.watch();
    bool ready = false;
    bool cancelled = false;
    try {
        HttpRequest request;
        request.url = APIEndpoint::url(*m_configuredBaseURL, QStringLiteral("/v1/status"));
        request.method = QByteArrayLiteral("GET");
        request.timeout = statusTimeout;
        auto read = HttpExchange::readWhole(*m_clock, m_session, request, token);
        const HttpReply reply = co_await read;
        const auto document = StrictJson::parseObject(reply.body);
        ready = reply.head.isHTTP && reply.head.status == 200 && document
            && document->value(QStringLiteral("ready")) == QJsonValue(true);
    } catch (const CancellationError&) {
        cancelled = true;
    } catch (...) {
        // Any other failure (an address that cannot be built, a reply too
        // large to read) is one more way of not being reachable.
    }
    if (!alive.alive() || token.isCancelled() || cancelled)
        co_return;
    if (ready) {
        if (generation >= m_publishedGeneration)
            publish(generation, HostedServiceState::ready());
    } else if (generation >= m_publishedGeneration) {
        publish(generation, HostedServiceState::unavailable(unreachableMessage()));
    }
}
