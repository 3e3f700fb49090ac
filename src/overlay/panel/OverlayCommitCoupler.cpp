#include "overlay/panel/OverlayCommitCoupler.h"

#include "overlay/panel/OverlayPanel.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>

OverlayCommitCoupler& OverlayCommitCoupler::shared()
{
    static OverlayCommitCoupler* coupler = new OverlayCommitCoupler;
    return *coupler;
}

void OverlayCommitCoupler::registerPanel(OverlayPanel* panel)
{
    if (!m_panels.contains(panel))
        m_panels.append(panel);
    if (!m_observing) {
        if (auto* dispatcher = QAbstractEventDispatcher::instance()) {
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] { runPasses(); });
            m_observing = true;
        }
    }
}

void OverlayCommitCoupler::unregisterPanel(OverlayPanel* panel)
{
    m_panels.removeIf([panel](const QPointer<OverlayPanel>& entry) { return entry.isNull() || entry == panel; });
}

void OverlayCommitCoupler::requestPass()
{
    if (m_requested)
        return;
    m_requested = true;
    QMetaObject::invokeMethod(
        this, [this] { runPasses(); }, Qt::QueuedConnection);
}

void OverlayCommitCoupler::runPasses()
{
    m_requested = false;
    ++m_passes;
    m_panels.removeIf([](const QPointer<OverlayPanel>& entry) { return entry.isNull(); });
    const auto panels = m_panels;
    for (const auto& panel : panels) {
        if (panel && !panel->isRetired())
            panel->commitPass();
    }
}
