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

// Lives for the process: a dropped session drains on it.
std::shared_ptr<SerialQueue> networkThread()
{
    static auto* thread = new std::shared_ptr<SerialQueue>(
        std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.hosted-network")));
    return *thread;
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
    if (!stored)
        stored
            = std::make_shared<HttpSession>(networkThread(), HttpSession::defaultMaxPerHost, policy().networkPolicy());
    return stored;
}

void resetForTests()
{
    std::shared_ptr<HttpTransport> old;
    QMutexLocker locker(&sessionLock());
    old = std::move(storedSession());
    locker.unlock();
}

}
