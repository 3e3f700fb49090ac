#include "ui/surfaces/PortalBackdrop.h"

#include <QEvent>
#include <QPainter>

PortalBackdrop::PortalBackdrop(QWidget* view, const QMargins& outset, Painter painter)
    : QWidget(view->parentWidget())
    , m_view(view)
    , m_outset(outset)
    , m_painter(std::move(painter))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    // Not a part of the page for assistive technologies.
    setAccessibleName({});
    view->installEventFilter(this);
    // The layer belongs to the view: it goes when the view goes.
    connect(view, &QObject::destroyed, this, &QObject::deleteLater);
    follow();
}

void PortalBackdrop::setOutset(const QMargins& outset)
{
    m_outset = outset;
    follow();
}

void PortalBackdrop::follow()
{
    if (!m_view)
        return;
    if (parentWidget() != m_view->parentWidget())
        setParent(m_view->parentWidget());
    if (!parentWidget()) {
        // A window of its own: nothing to draw behind it.
        hide();
        return;
    }
    setGeometry(m_view->geometry().marginsAdded(m_outset));
    stackUnder(m_view);
    setVisible(m_view->isVisibleTo(parentWidget()));
    update();
}

bool PortalBackdrop::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_view) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::ParentChange:
        case QEvent::ZOrderChange:
            follow();
            break;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::EnabledChange:
            update();
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void PortalBackdrop::paintEvent(QPaintEvent*)
{
    if (!m_view || !m_painter)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF view(m_outset.left(), m_outset.top(), m_view->width(), m_view->height());
    m_painter(painter, view);
}
