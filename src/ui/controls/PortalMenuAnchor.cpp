#include "ui/controls/PortalMenuAnchor.h"

#include <QMenu>
#include <QWidget>

namespace PortalMenuAnchor {

QPoint origin(const QWidget& anchor)
{
    return QPoint(0, anchor.height() + gap);
}

bool popUp(QMenu& menu, QWidget& anchor)
{
    if (!anchor.isVisible())
        return false;
    menu.popup(anchor.mapToGlobal(origin(anchor)));
    return true;
}

}
