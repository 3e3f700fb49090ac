#include "account/HostedTransport.h"

#include "core/queue/SerialQueue.h"
#include "core/shared/SharedInstances.h"
#include "net/HttpSession.h"

#include <QMutex>

namespace {

QMutex& sessionLock()
{
    static QMutex lock;
    return lock;
}

std::shared_ptr<HttpTransport>& storedSession()
{
    static std::shared_ptr<HttpTransport> session;
    return session;
}

// Every session holds it, so a dropped session drains on it; it stops once
// the last of them is gone. Called under the session lock.
std::shared_ptr<SerialQueue>& storedThread()
{
    static std::shared_ptr<SerialQueue> thread;
    return thread;
}
std::shared_ptr<SerialQueue> networkThread()
{
    auto& thread = storedThread();
    if (!thread)
        thread = std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.hosted-network"));
    return thread;
}

}

namespace HostedTransport {

const HostedRedirectPolicy& policy()
{
    static const HostedRedirectPolicy shared;
    return shared;
}

std::shared_ptr<HttpTransport> session()
{
    static const bool registered = (SharedInstances::registerReset(&HostedTransport::resetForTests), true);
    Q_UNUSED(registered);
    QMutexLocker locker(&sessionLock());
    auto& stored = storedSession();
    if (!stored) {
        stored
            = std::make_shared<HttpSession>(networkThread(), HttpSession::defaultMaxPerHost, policy().networkPolicy());
        SharedInstances::endWithApplication(&HostedTransport::resetForTests);
    }
    return stored;
}

void resetForTests()
{
    std::shared_ptr<HttpTransport> old;
    std::shared_ptr<SerialQueue> thread;
    QMutexLocker locker(&sessionLock());
    old = std::move(storedSession());
    thread = std::move(storedThread());
    locker.unlock();
}

}
