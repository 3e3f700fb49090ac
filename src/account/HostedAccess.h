#pragma once
// The installation's access to the included hosted service: it registers
// the installation anonymously and caches the short-lived bearer token it
// gets, for one origin at a time.
//
// Its state lives on one executor thread of its own, like an actor: every
// call may come from any thread, hops there, and its result comes back on
// the caller's thread. One registration per origin is in flight at a time:
// every caller asking for that origin meanwhile awaits the same work, and a
// caller that gives up (its token cancelled) leaves the registration, its
// cache update and the other callers alone. After each await the work checks
// that it is still the registration in flight before clearing it.
#include "core/async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QString>
#include <memory>

class Clock;
class DefaultsStore;
class HttpTransport;

class HostedAccess {
public:
    // `session` null: HostedTransport's; `clock` null: the live clock.
    explicit HostedAccess(std::shared_ptr<DefaultsStore> defaults, std::shared_ptr<HttpTransport> session = nullptr,
                          Clock* clock = nullptr);
    ~HostedAccess();
    HostedAccess(const HostedAccess&) = delete;
    HostedAccess& operator=(const HostedAccess&) = delete;

    // Made on first use over the standard user defaults.
    static HostedAccess& shared();
    static void resetForTests();

    // A bearer token for the hosted service at `base` (an origin) that had
    // more than 60 s left when it was issued or reused. Throws
    // HostedServiceError::unavailable for a refused or unusable registration,
    // NetworkError (cannotParseResponse) for a reply that is not JSON, the
    // transport's error unchanged, CancellationError when `cancel` fires.
    QCoro::Task<QString> token(QString base, CancellationToken cancel = {});
    // Forgets the cached token, whatever its origin.
    QCoro::Task<void> invalidate();
    // Forgets the cached token only when it is `rejectedToken` for `base`, so
    // a late rejection of an older token cannot drop a newer one.
    QCoro::Task<void> invalidate(QString base, QString rejectedToken);

    // The user-defaults key of the installation identifier.
    static QString installationIDKey();
    // What a refused or unusable registration says.
    static QString couldNotConnectMessage();

    class Core;

private:
    std::shared_ptr<Core> m_core;
};
