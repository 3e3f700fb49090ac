#include "hub/pages/dictionary/DictionarySheetScroll.h"

#include "ui/tokens/PortalMetrics.h"

#include <QEvent>
#include <QScrollBar>
#include <cmath>

DictionarySheetScroll::DictionarySheetScroll(QWidget* content, QWidget* parent)
    : QScrollArea(parent)
{
    setObjectName(QStringLiteral("dictionary-sheet-scroll"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    // The sheet's own surface paints the background.
    setAutoFillBackground(false);
    viewport()->setAutoFillBackground(false);
    setWidget(content);
    // After setWidget, which turns the content's own fill on.
    content->setAutoFillBackground(false);
    content->installEventFilter(this);
    remeasure();
}

QSize DictionarySheetScroll::sizeHint() const
{
    return {int(Portal::Metrics::sheetWidth), int(std::ceil(m_contentHeight))};
}

bool DictionarySheetScroll::accepts(double measured, double current)
{
    return measured > 0 && std::abs(measured - current) > 0.5;
}

bool DictionarySheetScroll::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == widget() && event->type() == QEvent::LayoutRequest)
        remeasure();
    return QScrollArea::eventFilter(watched, event);
}

void DictionarySheetScroll::remeasure()
{
    QWidget* content = widget();
    if (!content)
        return;
    const double measured = content->sizeHint().height();
    if (!accepts(measured, m_contentHeight))
        return;
    m_contentHeight = measured;
    updateGeometry();
    emit idealSizeChanged();
}
