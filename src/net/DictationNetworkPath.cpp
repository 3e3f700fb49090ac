#include "net/DictationNetworkPath.h"

#include "core/queue/MainQueue.h"

#include <QNetworkInformation>

namespace {

bool isUsable(QNetworkInformation::Reachability reachability)
{
    return reachability != QNetworkInformation::Reachability::Disconnected;
}

}

DictationNetworkPath::~DictationNetworkPath()
{
    cancel();
}

bool DictationNetworkPath::loadBackend()
{
    static const bool loaded = QNetworkInformation::instance()
        || QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return loaded && QNetworkInformation::instance();
}

void DictationNetworkPath::start()
{
    cancel();
    m_hasBackend = loadBackend();
    if (!m_hasBackend) {
        report(true);
        return;
    }
    auto* information = QNetworkInformation::instance();
    m_connection = QObject::connect(information, &QNetworkInformation::reachabilityChanged, information,
                                    [this, alive = m_lifetime.watch()](QNetworkInformation::Reachability reachability) {
                                        if (alive.alive())
                                            report(isUsable(reachability));
                                    });
    report(isUsable(information->reachability()));
}

void DictationNetworkPath::cancel()
{
    QObject::disconnect(m_connection);
}

void DictationNetworkPath::report(bool usable)
{
    MainQueue::async([this, alive = m_lifetime.watch(), usable] {
        if (alive.alive() && onChange)
            onChange(usable);
    });
}
