#include "overlay/panel/OverlayHostingView.h"

#include "overlay/model/OverlayCounters.h"
#include "overlay/views/OverlayView.h"

#include <QEvent>
#include <QLayout>

OverlayHostingView::OverlayHostingView(OverlayView* root, QWidget* parent)
    : QWidget(parent)
    , m_root(root)
{
    m_root->setParent(this);
    m_root->move(0, 0);
    setAttribute(Qt::WA_TranslucentBackground);
}

void OverlayHostingView::setPassive(bool passive)
{
    m_passive = passive;
    setAttribute(Qt::WA_TransparentForMouseEvents, passive);
    m_root->setAttribute(Qt::WA_TransparentForMouseEvents, passive);
}

QSize OverlayHostingView::fittingSize()
{
    m_root->ensureBuilt();
    if (m_root->layout())
        m_root->layout()->activate();
    return m_root->sizeHint();
}

void OverlayHostingView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    m_root->resize(size());
}

bool OverlayHostingView::event(QEvent* event)
{
    const bool handled = QWidget::event(event);
    if (event->type() == QEvent::LayoutRequest || event->type() == QEvent::Resize) {
        ++OverlayCounters::counters().hostLayouts;
        if (onLayout)
            onLayout();
    }
    return handled;
}
