#pragma once
// The system's network reachability (QNetworkInformation) as a usable/not
// usable path. Without a reachability backend the path counts as usable and
// never changes: a missing monitor must not keep dictation offline.
#include "net/NetworkPathProviding.h"

#include "core/shared/LifetimeGuard.h"

#include <QMetaObject>

class DictationNetworkPath final : public NetworkPathProviding {
public:
    DictationNetworkPath() = default;
    ~DictationNetworkPath() override;

    // Call on the main thread; reports the current state once, then every change.
    void start() override;
    void cancel() override;

    bool hasBackend() const { return m_hasBackend; }
    // Loads the reachability backend once for the process (main thread);
    // false when the system offers none.
    static bool loadBackend();

private:
    void report(bool usable);

    QMetaObject::Connection m_connection;
    bool m_hasBackend = false;
    LifetimeGuard m_lifetime;
};
