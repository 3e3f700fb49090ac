#pragma once
// The included hosted service as the application sees it: its address, read
// from the build information and accepted only as a plain https origin, and
// its status, checked with one GET and published on the main thread.
//
// Several refreshes may run at once (one at launch, one from a page); a
// refresh publishes only when no refresh started after it has published, so
// a late older answer can neither hide a newer failure nor overwrite newer
// readiness. A cancelled refresh publishes nothing.
#include "account/HostedServiceState.h"
#include "core/async/CancellationToken.h"
#include "core/shared/LifetimeGuard.h"

#include <QCoro/QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

struct AppBundle;
class Clock;
class HttpTransport;

class HostedService : public QObject {
    Q_OBJECT
    Q_PROPERTY(HostedServiceState state READ state NOTIFY stateChanged)

public:
    // "https://" and the host when `address` is an https origin with nothing
    // else (a port of 443 and a trailing "/" are dropped); absent otherwise.
    // Loopback and local hosts are refused.
    static std::optional<QString> validatedOrigin(const std::optional<QString>& address);
    // The build's hosted origin ("TalvenoraServiceURL"), read on each call.
    static std::optional<QString> baseURL();
    static std::optional<QString> baseURL(const AppBundle& bundle);

    // `baseURL` is used unchanged (tests give a loopback origin); absent means
    // a build without the hosted service. `session` null: HostedTransport's.
    explicit HostedService(std::optional<QString> baseURL = HostedService::baseURL(),
                           std::shared_ptr<HttpTransport> session = nullptr, Clock* clock = nullptr,
                           QObject* parent = nullptr);
    ~HostedService() override;

    // Made on first use, over the build's address; lives on the main thread.
    static HostedService& shared();
    static void resetForTests();

    HostedServiceState state() const { return m_state; }

    // Checks the status once and publishes the outcome; never throws. Runs on
    // the main thread.
    QCoro::Task<void> refresh(CancellationToken token = {});

    static QString notConnectedMessage();
    static QString previewMessage();
    static QString unreachableMessage();

signals:
    void stateChanged(const HostedServiceState& state);

private:
    void publish(int generation, const HostedServiceState& state);

    HostedServiceState m_state;
    std::optional<QString> m_configuredBaseURL;
    std::shared_ptr<HttpTransport> m_session;
    Clock* m_clock;
    int m_refreshGeneration = 0;
    int m_publishedGeneration = 0;
    LifetimeGuard m_lifetime;
};
