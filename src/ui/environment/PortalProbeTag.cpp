#include "ui/environment/PortalProbeTag.h"

#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"

#include <QEvent>
#include <QWidget>

PortalProbeTag::PortalProbeTag(QWidget* view)
    : QObject(view)
    , m_view(view)
{
    view->installEventFilter(this);
}

PortalProbeTag* PortalProbeTag::attach(QWidget* view, const QString& identifier, std::optional<QString> row,
                                       std::optional<QString> container, bool scrollsInContainer,
                                       std::optional<double> minWidth)
{
    auto* tag = view->findChild<PortalProbeTag*>(QString(), Qt::FindDirectChildrenOnly);
    if (!tag)
        tag = new PortalProbeTag(view);
    tag->m_identifier = identifier;
    tag->m_place = {identifier, std::move(row), std::move(container), QRectF(), scrollsInContainer, minWidth};
    return tag;
}

void PortalProbeTag::report() const
{
    const auto probes = PortalEnvironment::of(m_view).probes;
    if (!probes)
        return;
    PortalLayoutProbe probe = m_place;
    probe.frame = QRectF(QRect(m_view->mapTo(m_view->window(), QPoint(0, 0)), m_view->size()));
    probes->report(probe);
}

bool PortalProbeTag::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
            report();
            break;
        default:
            break;
        }
    }
    return false;
}
