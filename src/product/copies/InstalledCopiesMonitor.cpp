#include "product/copies/InstalledCopiesMonitor.h"

#include "core/log/Log.h"
#include "product/copies/InstalledCopies.h"

InstalledCopiesMonitor::InstalledCopiesMonitor(QObject* parent)
    : QObject(parent)
    , m_source(&InstalledCopies::current)
{
}

InstalledCopiesMonitor& InstalledCopiesMonitor::shared()
{
    static auto* monitor = new InstalledCopiesMonitor;
    return *monitor;
}

QList<InstalledCopy> InstalledCopiesMonitor::otherCopies() const
{
    QMutexLocker locker(&m_lock);
    return m_otherCopies;
}

void InstalledCopiesMonitor::refresh()
{
    auto report = m_source ? m_source() : std::nullopt;
    {
        QMutexLocker locker(&m_lock);
        m_otherCopies = report ? report->others : QList<InstalledCopy>();
    }
    if (report == m_report)
        return;
    m_report = std::move(report);
    emit reportChanged();
    if (!m_report)
        return;
    QStringList others;
    for (const InstalledCopy& copy : m_report->others)
        others << u'"' + copy.path + QStringLiteral(" (") + copy.version.value_or(QStringLiteral("unknown version"))
                + QStringLiteral(")\"");
    Log::info(QStringLiteral("installed copies: running ") + m_report->running.path + QStringLiteral(" location=")
              + RunningCopyLocations::name(m_report->location) + QStringLiteral(" others=[")
              + others.join(QStringLiteral(", ")) + u']');
}

void InstalledCopiesMonitor::startWatching(const ActivationHook& onActivation)
{
    refresh();
    if (m_watching || !onActivation)
        return;
    m_watching = true;
    onActivation([this] { refresh(); });
}
