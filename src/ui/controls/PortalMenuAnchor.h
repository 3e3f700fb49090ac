#pragma once
// Where the menus of the pages open: just below the control they belong to
// (the select pill, a row's "more" button, the insights period pill), their
// top left corner 4 logical pixels under the control's bottom left corner.
// Nothing opens for a control that is not on screen.
#include <QPoint>

class QMenu;
class QWidget;

namespace PortalMenuAnchor {

// The distance between the control's bottom edge and the menu.
inline constexpr int gap = 4;

// Where the menu's top left corner goes, in `anchor`'s coordinates.
QPoint origin(const QWidget& anchor);

// Opens `menu` below `anchor` without running it modally (a chosen item's
// action runs from the application's event loop); false, and nothing opens,
// while the anchor is not visible.
bool popUp(QMenu& menu, QWidget& anchor);

}
