#pragma once
// The current installed-copies report, refreshed at start-up and whenever
// the application becomes active, so a copy moved to the Trash drops out at
// the next refresh. `otherCopies` may be read from any thread (the text
// inserter reads it while refusing an insertion). Main thread otherwise.
#include "product/copies/InstalledCopiesReport.h"

#include <QMutex>
#include <QObject>
#include <functional>
#include <optional>

class InstalledCopiesMonitor final : public QObject {
    Q_OBJECT
public:
    using Source = std::function<std::optional<InstalledCopiesReport>()>;

    explicit InstalledCopiesMonitor(QObject* parent = nullptr);
    static InstalledCopiesMonitor& shared();

    const std::optional<InstalledCopiesReport>& report() const { return m_report; }
    void setSource(Source source) { m_source = std::move(source); }
    QList<InstalledCopy> otherCopies() const;

    // Publishes (and logs) the source's report only when it changed.
    void refresh();
    // Refreshes now and, the first time only, on every activation the hook
    // reports (the desktop's activation lives above this area).
    using ActivationHook = std::function<void(std::function<void()> refresh)>;
    void startWatching(const ActivationHook& onActivation);

signals:
    void reportChanged();

private:
    std::optional<InstalledCopiesReport> m_report;
    Source m_source;
    mutable QMutex m_lock;
    QList<InstalledCopy> m_otherCopies;
    bool m_watching = false;
};
