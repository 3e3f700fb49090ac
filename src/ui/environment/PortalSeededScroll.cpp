#include "ui/environment/PortalSeededScroll.h"

#include "ui/environment/PortalScrollAnchor.h"

#include <QEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QWidget>

#include <algorithm>
#include <cmath>

double PortalSeededScroll::shift(std::optional<double> anchorTop, double margin, double contentHeight, double viewport)
{
    if (!anchorTop || !std::isfinite(*anchorTop))
        return 0;
    const double s = std::min(contentHeight - viewport, *anchorTop - margin);
    return s >= 0 ? s : 0; // also 0 when s is not a number
}

double PortalSeededScroll::endShift(double contentHeight, double viewport)
{
    const double s = contentHeight - viewport;
    return s >= 0 ? s : 0;
}

void PortalSeededScroll::apply(QScrollArea* area, const std::optional<QString>& target, double margin)
{
    if (auto* earlier = area->findChild<PortalSeededScroll*>(QString(), Qt::FindDirectChildrenOnly))
        delete earlier;
    if (!target)
        return;
    auto* seeded = new PortalSeededScroll(area, *target, margin);
    seeded->watchContent();
    seeded->follow();
}

PortalSeededScroll::PortalSeededScroll(QScrollArea* area, QString target, double margin)
    : QObject(area)
    , m_area(area)
    , m_target(std::move(target))
    , m_margin(margin)
{
    area->viewport()->installEventFilter(this);
}

void PortalSeededScroll::watchContent()
{
    QWidget* content = m_area->widget();
    if (content == m_content)
        return;
    if (m_content)
        m_content->removeEventFilter(this);
    m_content = content;
    if (m_content)
        m_content->installEventFilter(this);
}

bool PortalSeededScroll::eventFilter(QObject* watched, QEvent* event)
{
    // The content's size or the viewport's changed: the shift follows. A
    // layout request (an anchor may have appeared or moved) is seen before the
    // layout runs, so the shift follows once it has.
    switch (event->type()) {
    case QEvent::Resize:
    case QEvent::Show:
        watchContent();
        follow();
        break;
    case QEvent::LayoutRequest:
        QMetaObject::invokeMethod(this, [this] {
            watchContent();
            follow();
        }, Qt::QueuedConnection);
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

void PortalSeededScroll::follow()
{
    if (!m_content)
        return;
    const double contentHeight = m_content->height();
    const double viewport = m_area->viewport()->height();
    const double offset = m_target == end
        ? endShift(contentHeight, viewport)
        : shift(PortalScrollAnchor::top(m_content, m_target), m_margin, contentHeight, viewport);
    // The area's own range may not have caught up with a resize seen here
    // first; it is the same arithmetic.
    QScrollBar* bar = m_area->verticalScrollBar();
    bar->setRange(0, std::max(0, m_content->height() - m_area->viewport()->height()));
    bar->setValue(int(std::lround(offset)));
}
