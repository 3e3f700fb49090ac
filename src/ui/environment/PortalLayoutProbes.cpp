#include "ui/environment/PortalLayoutProbes.h"

#include <QWidget>

void PortalLayoutProbes::reportFrame(const QWidget* view, const QString& identifier, std::optional<double> minWidth)
{
    const QWidget* window = view->window();
    const QPoint origin = view->mapTo(window, QPoint(0, 0));
    report({identifier, std::nullopt, std::nullopt, QRectF(QRect(origin, view->size())), false, minWidth});
}

std::optional<PortalLayoutProbe> PortalLayoutProbes::find(const QString& identifier) const
{
    const auto it = m_probes.constFind(identifier);
    return it == m_probes.constEnd() ? std::nullopt : std::optional(*it);
}

void PortalLayoutProbes::reportArea(const QWidget* view, const QRectF& area, const QString& identifier)
{
    const QPointF origin = view->mapTo(view->window(), QPoint(0, 0));
    report({identifier, std::nullopt, std::nullopt, area.translated(origin), false, std::nullopt});
}
