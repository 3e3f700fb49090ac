#pragma once
// One entry of a menu as plain data: a separator, or an item with its title,
// its command (none for a line that only informs), whether it is enabled and
// its key (with Ctrl). The tray and the tests read the same list.
#include "app/menus/MenuAction.h"

#include <QString>
#include <optional>

struct MenuEntry {
    bool separator = false;
    QString title;
    std::optional<MenuAction> action;
    bool enabled = true;
    QString key;

    static MenuEntry line() { return MenuEntry{true, {}, std::nullopt, true, {}}; }
    friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};
