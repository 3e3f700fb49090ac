#include "ui/layout/PortalColumnLayout.h"

PortalColumnLayout::PortalColumnLayout(QWidget* parent)
    : QVBoxLayout(parent)
{
}

void PortalColumnLayout::setGeometry(const QRect& rect)
{
    QRect placed = rect;
    // An item that asks for height gets all of it, as under top alignment.
    if (!(expandingDirections() & Qt::Vertical)) {
        const int needed = hasHeightForWidth() ? heightForWidth(rect.width()) : sizeHint().height();
        if (needed >= 0 && needed < rect.height())
            placed.setHeight(needed);
    }
    QVBoxLayout::setGeometry(placed);
}
