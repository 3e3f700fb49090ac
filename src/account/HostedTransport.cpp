#include "account/HostedTransport.h"

#include "core/queue/SerialQueue.h"
#include "core/shared/SharedSlot.h"
#include "net/HttpSession.h"

namespace {

SharedSlot<HttpTransport>& sessionSlot()
{
    static SharedSlot<HttpTransport> slot;
    return slot;
}

// Every session holds it, so a dropped session drains on it; it stops once
// the last of them is gone.
SharedSlot<SerialQueue>& threadSlot()
{
    static SharedSlot<SerialQueue> slot;
    return slot;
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
    return sessionSlot().get(
        [] {
            auto thread = threadSlot().get(
                [] { return std::make_shared<SerialQueue>(QStringLiteral("com.vek.vorlentic.hosted-network")); },
                &HostedTransport::resetForTests);
            return std::make_shared<HttpSession>(std::move(thread), HttpSession::defaultMaxPerHost,
                                                 policy().networkPolicy());
        },
        &HostedTransport::resetForTests);
}

void resetForTests()
{
    const std::shared_ptr<HttpTransport> old = sessionSlot().take();
    const std::shared_ptr<SerialQueue> thread = threadSlot().take();
    // What is still in flight ends now, while the thread and the application
    // still run; a request nobody waits for would otherwise keep both.
    HttpSession::endShared(old);
}

}
