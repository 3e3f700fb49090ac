#include "llm/LLMWarmup.h"

#include "core/shared/SharedInstances.h"
#include "core/time/LiveClock.h"
#include "net/APIEndpoint.h"
#include "net/LLMConnectionPool.h"
#include "net/NetworkError.h"
#include "product/CleanupModel.h"
#include "product/LLMError.h"
#include "product/Settings.h"

#include <QMutex>
#include <optional>

namespace {

QMutex& lock()
{
    static QMutex mutex;
    return mutex;
}

struct Window {
    Clock::Duration claimedAt;
    // A window belongs to one pool session: a replaced session has no open
    // connection to keep warm, so the next warm-up fires at once.
    qint64 poolGeneration;
};

std::optional<Window>& last()
{
    static std::optional<Window> value;
    return value;
}

// Claims the window before anything else can fail.
bool claimWindow(Clock& clock)
{
    const auto now = clock.uptime();
    const qint64 generation = LLMConnectionPool::shared().generation();
    QMutexLocker locker(&lock());
    if (last() && last()->poolGeneration == generation && now - last()->claimedAt < LLMWarmup::interval)
        return false;
    last() = Window{now, generation};
    return true;
}

QString baseOf(Settings& settings)
{
    return isAnthropic(settings.cleanupModel()) ? settings.anthropicBaseURL() : settings.openAIBaseURL();
}

QCoro::Task<void> sendHead(std::shared_ptr<HttpTransport> transport, HttpRequest request)
{
    try {
        HttpTransport::BodyReader ignore = [](const HttpResponseHead&, QByteArrayView) { return true; };
        auto send = transport->send(std::move(request), std::move(ignore), CancellationToken());
        co_await send;
    } catch (...) {
        // A warm-up that fails costs nothing; the real request will report.
    }
}

}

namespace LLMWarmup {

void prewarm(Settings& settings)
{
    prewarm(settings, LiveClock::shared());
}

QCoro::Task<std::optional<QString>> unreachableReason(Settings& settings)
{
    if (settings.usesHostedService() || settings.usesTalvenoraAccount())
        co_return std::nullopt;
    HttpRequest request;
    try {
        request.url = APIEndpoint::url(baseOf(settings), QStringLiteral("/v1/models"));
    } catch (const LLMError&) {
        co_return std::nullopt;
    }
    request.method = QByteArrayLiteral("HEAD");
    request.timeout = std::chrono::seconds(5);
    try {
        HttpTransport::BodyReader ignore = [](const HttpResponseHead&, QByteArrayView) { return true; };
        auto send = LLMConnectionPool::shared().current()->send(std::move(request), std::move(ignore), {});
        co_await send;
    } catch (const NetworkError& error) {
        switch (error.kind()) {
        case NetworkError::Kind::notConnectedToInternet:
        case NetworkError::Kind::cannotFindHost:
        case NetworkError::Kind::cannotConnectToHost:
            co_return error.userText();
        default:
            break;
        }
    } catch (...) {
    }
    co_return std::nullopt;
}

void prewarm(Settings& settings, Clock& clock)
{
    static const bool registered = (SharedInstances::registerReset(&LLMWarmup::reset), true);
    Q_UNUSED(registered);
    if (settings.usesHostedService())
        return;
    if (!claimWindow(clock))
        return;
    HttpRequest request;
    try {
        request.url = APIEndpoint::url(baseOf(settings), QStringLiteral("/v1/models"));
    } catch (const LLMError&) {
        return;
    }
    request.method = QByteArrayLiteral("HEAD");
    request.timeout = std::chrono::seconds(5);
    sendHead(LLMConnectionPool::shared().current(), std::move(request));
}

void reset()
{
    QMutexLocker locker(&lock());
    last().reset();
}

}
