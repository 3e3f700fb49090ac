#pragma once
// The entries of the status menu, built from plain state; the application
// shows them and implements every command. Titles pass through L10n::show.
#include "app/menus/MenuEntry.h"
#include "app/menus/StatusState.h"

#include <QList>

namespace PortalMenus {

QList<MenuEntry> statusItems(const StatusState& state);

}
