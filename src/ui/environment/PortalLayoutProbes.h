#pragma once
// The collector of the layout probes of one window: views report after
// layout, the window (or a check) reads them afterwards. The latest report of
// an identifier replaces the earlier one.
#include "ui/environment/PortalLayoutProbe.h"

#include <QHash>
#include <QList>

class QWidget;

class PortalLayoutProbes {
public:
    void report(const PortalLayoutProbe& probe) { m_probes.insert(probe.identifier, probe); }
    // Reports `view`'s frame in its window under `identifier`.
    void reportFrame(const QWidget* view, const QString& identifier, std::optional<double> minWidth = std::nullopt);
    // Reports the part `area` of `view` (in the view's coordinates) under `identifier`.
    void reportArea(const QWidget* view, const QRectF& area, const QString& identifier);

    std::optional<PortalLayoutProbe> find(const QString& identifier) const;
    QList<PortalLayoutProbe> all() const { return m_probes.values(); }
    void clear() { m_probes.clear(); }

private:
    QHash<QString, PortalLayoutProbe> m_probes;
};
